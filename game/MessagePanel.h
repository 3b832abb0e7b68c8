#pragma once
// cMessage: the game's fixed message panels (pause, level, level complete, game over),
// its large digits, all cells of "text.png", and blocks of text with a shadow.
#include <cstdint>
#include <string>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

class cMessage {
 public:
  explicit cMessage(Game& game);
  cMessage(const cMessage&) = delete;
  cMessage& operator=(const cMessage&) = delete;

  void DrawMessageBox(const std::string& Text, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t FontSize,
                      bool FontBold, bool ShowPrompt);
  void DrawPause(int32_t X, int32_t Y, int16_t Alpha);
  void DrawLevel(int32_t X, int32_t Y, int16_t Alpha);
  void DrawComplete(int32_t X, int32_t Y, int16_t Alpha);
  void DrawGameOver(int32_t X, int32_t Y, int16_t Alpha);
  // Draws the digits of Number left to right from X; X comes back past the last digit.
  // Other characters (a minus sign, blanks) are skipped. Text that is not a whole number
  // is reported and ends the game.
  void DrawNumber(const std::string& Number, int32_t& X, int32_t Y, int16_t Alpha);

 private:
  void DrawPanel(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t X, int32_t Y, int16_t Alpha);

  Game& game_;
  kwz::Ref<kwz::Bob> panelBob_;
};

}  // namespace vantorel
