#pragma once
// The program's window as a host program sees it: its events (closing, activation,
// minimising, mouse buttons and movement in frame pixels), its title, the desktop's
// size, a message box and the web browser. The engine opens the window in InitDevice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <kwz210/Export.h>

namespace kwz {

enum class WindowEventType {
  CloseRequested,
  Activated,
  Deactivated,
  Minimized,
  Restored,
  MouseDown,
  MouseUp,
  MouseMove,
};

struct WindowEvent {
  WindowEventType Type = WindowEventType::MouseMove;
  // Mouse events: 1 left, 2 right, 4 middle.
  int32_t Button = 0;
  // Mouse events: the position in frame pixels (0..ScreenWidth-1, 0..ScreenHeight-1).
  float X = 0, Y = 0;
};

// Keeps a handler registered for as long as it lives.
class KWZ_API WindowSubscription {
 public:
  WindowSubscription() = default;
  explicit WindowSubscription(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  void Reset() { handle_.reset(); }

 private:
  std::shared_ptr<void> handle_;
};

// Events reach the handler while DoEvents (or Scene.Begin) pumps them. A close request
// that came while no handler was registered (the close button during InitDevice) is
// handed, once, to every handler registered by the next pump that finds one.
[[nodiscard]] KWZ_API WindowSubscription OnWindowEvent(std::function<void(const WindowEvent&)> handler);

KWZ_API bool WindowMinimized();
// The window's title and icon; both stay across a device restore. Nothing happens
// before InitDevice has made the window.
KWZ_API void WindowTitle(const std::string& title);
// The icon is a rectangle of a loaded texture, centred on a transparent square. False,
// and no change, without a window, for a slot without a picture or a rectangle that
// does not lie inside it.
KWZ_API bool WindowIcon(int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height);
KWZ_API void HideWindow();
KWZ_API int32_t DesktopWidth();
KWZ_API int32_t DesktopHeight();
// Writes into x and y the system cursor's position on the desktop, in screen pixels
// (0, 0 without a display). True while the pointer is over the program's window (or held
// by a drag begun there); False means it is over no window of the program, wherever the
// position says.
KWZ_API bool DesktopCursorPosition(int32_t& x, int32_t& y);
// Writes into its four arguments where the frame shows on the desktop, in screen pixels
// with right and bottom excluded: the window's client area as it is now, less the bars
// around the scaled frame. False without a window.
KWZ_API bool FrameScreenArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
// Shows or hides the system cursor over the window, without pumping events.
KWZ_API void ShowSystemCursor(bool show);
// A modal message box with an OK button (written to standard error when no display).
KWZ_API void ShowMessageBox(const std::string& title, const std::string& text, bool critical);
// Hands a web or file address to the desktop's opener and returns at once, printing
// nothing; False when there is no opener.
KWZ_API bool OpenUrl(const std::string& url);

}  // namespace kwz
