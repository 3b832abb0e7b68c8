#include "HostWindow.h"

#include "core/EngineState.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/OpenUrl.h"

namespace kwz {

namespace {
WindowEvent Translate(const platform::WindowEventInfo& info) {
  WindowEvent event;
  switch (info.Type) {
    case platform::WindowEvent::CloseRequested: event.Type = WindowEventType::CloseRequested; break;
    case platform::WindowEvent::FocusGained: event.Type = WindowEventType::Activated; break;
    case platform::WindowEvent::FocusLost: event.Type = WindowEventType::Deactivated; break;
    case platform::WindowEvent::Minimized: event.Type = WindowEventType::Minimized; break;
    case platform::WindowEvent::Restored: event.Type = WindowEventType::Restored; break;
    case platform::WindowEvent::MouseDown: event.Type = WindowEventType::MouseDown; break;
    case platform::WindowEvent::MouseUp: event.Type = WindowEventType::MouseUp; break;
    case platform::WindowEvent::MouseMove: event.Type = WindowEventType::MouseMove; break;
  }
  event.Button = info.Button;
  event.X = static_cast<float>(info.X);
  event.Y = static_cast<float>(info.Y);
  if (const auto& display = State().Display) display->WindowToFrame(info.X, info.Y, event.X, event.Y);
  return event;
}
}  // namespace

WindowSubscription OnWindowEvent(std::function<void(const WindowEvent&)> handler) {
  auto token = platform::AddWindowListener(
      [handler = std::move(handler)](const platform::WindowEventInfo& info) { handler(Translate(info)); });
  return WindowSubscription(token.Handle());
}

bool WindowMinimized() { return platform::AnyWindowMinimized(); }
void WindowTitle(const std::string& title) { platform::SetWindowTitle(title); }
void HideWindow() { platform::HideWindows(); }

int32_t DesktopWidth() {
  int32_t w = 0, h = 0;
  platform::DesktopSize(w, h);
  return w;
}

int32_t DesktopHeight() {
  int32_t w = 0, h = 0;
  platform::DesktopSize(w, h);
  return h;
}

void DesktopCursorPosition(int32_t& x, int32_t& y) { platform::DesktopMousePosition(x, y); }

void ShowSystemCursor(bool show) { platform::ShowSystemCursor(show); }

void ShowMessageBox(const std::string& title, const std::string& text, bool critical) {
  platform::MessageBox(title, text, critical);
}

bool OpenUrl(const std::string& url) { return platform::OpenUrl(url); }

}  // namespace kwz
