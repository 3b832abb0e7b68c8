#pragma once
// The window-system event pump. Every window, keyboard, mouse and pad event is taken
// from the system here and handed to the listeners that registered for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kwz::platform {

// Handles every pending event once; safe to call before any window exists.
void PumpEvents();

enum class WindowEvent {
  CloseRequested,
  FocusLost,
  FocusGained,
  Minimized,
  Restored,
  MouseDown,
  MouseUp,
  MouseMove,
};

// Mouse events carry the button (1 left, 2 right, 4 middle) and the window position.
struct WindowEventInfo {
  WindowEvent Type = WindowEvent::MouseMove;
  int32_t Button = 0;
  int32_t X = 0, Y = 0;
};

// Keeps a listener registered for as long as it lives.
class ListenerToken {
 public:
  ListenerToken() = default;
  explicit ListenerToken(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  void Reset() { handle_.reset(); }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  const std::shared_ptr<void>& Handle() const { return handle_; }

 private:
  std::shared_ptr<void> handle_;
};

// A close request that finds no listener is kept and handed, once, to the listeners there
// are at the first pump that finds one.
[[nodiscard]] ListenerToken AddWindowListener(std::function<void(const WindowEventInfo&)> listener);
// Drops a kept close request: it asked to close a window that is gone.
void ForgetKeptClose();

// Desktop and shell services of the window system.
bool AnyWindowMinimized();
void HideWindows();
void DesktopSize(int32_t& width, int32_t& height);
// The pointer's place on the desktop. True while it is over one of the program's windows
// (or held by a drag begun there): the place then comes from the window's own pointer
// events, which stay exact where a desktop-wide query may answer from a stale cache.
bool DesktopMousePosition(int32_t& x, int32_t& y);
void MessageBox(const std::string& title, const std::string& text, bool critical);

}  // namespace kwz::platform
