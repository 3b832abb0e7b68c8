#pragma once
// cMouse: the game's cursor. It keeps the cursor position and the button flags that the
// states and buttons read, draws the game's cursor image, and hides the system cursor
// while the game's cursor is in use. Windowed, the window's mouse events feed it and it
// draws the image with a Bob; in full screen the engine draws the cursor and the states
// copy the engine's position into it each frame.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Bob.h"
#include "Object.h"

namespace vantorel {

class Game;

class cMouse {
 public:
  // The desktop side of the cursor: where the system cursor is, the desktop's size, and
  // showing or hiding the system cursor.
  struct Desktop {
    std::function<void(int32_t& x, int32_t& y)> CursorPosition;
    std::function<int32_t()> Width;
    std::function<int32_t()> Height;
    std::function<void(bool show)> ShowCursor;
  };

  explicit cMouse(Game& game);
  cMouse(Game& game, Desktop desktop);
  ~cMouse();
  cMouse(const cMouse&) = delete;
  cMouse& operator=(const cMouse&) = delete;

  float CursorX() const { return cursorX_; }
  void CursorX(float value) { cursorX_ = value; }
  float CursorY() const { return cursorY_; }
  void CursorY(float value) { cursorY_ = value; }
  // Buttons 0..9 (1 left, 2 right, 4 middle); any other button reads False and is not set.
  // A button reads pressed while it is held and, until EndFrame, once it went down, so a
  // click made between two frames still counts in one.
  bool IsButtonPressed(int32_t Button) const;
  void Button_Down(int32_t Button);
  void Button_Up(int32_t Button);
  // The frame's readers have seen the buttons: presses before now count no longer.
  void EndFrame() { pressedSinceFrame_.fill(false); }
  // Full screen: the cursor follows the engine's mouse position.
  void SetFullScreenPosition();
  // Windowed: whether the system cursor lies outside a 640 x 480 area centred on the
  // desktop (edges inside); full screen: always False.
  bool CursorOutsideWindow();
  // Windowed: draws the cursor image with its top-left corner at the cursor.
  void Render();
  // Hide or show the system cursor once: the flag keeps repeated calls from stacking.
  void HideDefaultCursor();
  void ShowDefaultCursor();
  // The cursor image: the cell (SrcX, SrcY, Width, Height) of TextureName; the last two
  // arguments are not used.
  void Create_Mouse(const std::string& TextureName, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                    int32_t Unused1 = 0, int32_t Unused2 = 0);

  bool DefaultCursorVisible() const { return defaultCursorVisible_; }

 private:
  Game& game_;
  Desktop desktop_;
  float cursorX_ = 0;
  float cursorY_ = 0;
  kwz::Ref<kwz::Bob> cursorBob_;
  bool defaultCursorVisible_ = false;
  std::array<bool, 11> buttons_{};
  std::array<bool, 11> pressedSinceFrame_{};
};

}  // namespace vantorel
