#pragma once
// cMessage: the game's message panels and large digits, cells of "text.png" drawn through
// one Bob. This holds the level panel and the digits, which the level select shows.
#include <cstdint>
#include <string>

#include "Bob.h"
#include "Object.h"

namespace vantorel {

class Game;

class cMessage {
 public:
  explicit cMessage(Game& game);
  cMessage(const cMessage&) = delete;
  cMessage& operator=(const cMessage&) = delete;

  // The "level" panel with its top-left corner at X, Y.
  void DrawLevel(int32_t X, int32_t Y, int16_t Alpha);
  // The digits of Number from left to right, every one at the same top edge; X comes
  // back past the last digit. Characters other than digits are skipped. Text that is not
  // a whole number in the Long range is reported as error 13 and ends the game.
  void DrawNumber(const std::string& Number, int32_t& X, int32_t Y, int16_t Alpha);

 private:
  void DrawCell(int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t X, int32_t Y);

  Game& game_;
  kwz::Ref<kwz::Bob> panelBob_;
};

}  // namespace vantorel
