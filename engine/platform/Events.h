#pragma once
// The window-system event pump. Every window, keyboard, mouse and pad event is taken
// from the system here and handed to the listeners that registered for it.
#include <cstdint>
#include <functional>
#include <memory>

namespace kwz::platform {

// Handles every pending event once; safe to call before any window exists.
void PumpEvents();

enum class WindowEvent { CloseRequested, FocusLost, FocusGained, Minimized, Restored };

// Keeps a listener registered for as long as it lives.
class ListenerToken {
 public:
  ListenerToken() = default;
  explicit ListenerToken(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  void Reset() { handle_.reset(); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  std::shared_ptr<void> handle_;
};

[[nodiscard]] ListenerToken AddWindowListener(std::function<void(WindowEvent)> listener);

}  // namespace kwz::platform
