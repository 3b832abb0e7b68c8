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

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

class cMouse {
 public:
  // The desktop side of the cursor: where the system cursor is (false while it is over
  // no window of the game), where the game's frame shows (right and bottom excluded;
  // false without a window), and showing or hiding the system cursor.
  struct Desktop {
    std::function<bool(int32_t& x, int32_t& y)> CursorPosition;
    std::function<bool(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)> FrameArea;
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
  // Windowed: whether the system cursor lies outside the game's frame where the window
  // shows it now, wherever the window was moved and however it was scaled; full screen:
  // always False.
  bool CursorOutsideWindow();
  // Windowed: draws the cursor image with its top-left corner at the cursor, unless the
  // pointer is outside the frame: the cursor is the pointer's, not a mark at the edge.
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
