/*
 * Forwards a host program's window, icon, cursor and desktop requests to the platform layer and
 * hands platform window events back in the public event type. Calls that need the display take it
 * from State() and do nothing or return false while there is none. Events go through Translate on
 * their way to the handler given to OnWindowEvent, while WindowIcon checks the texture and the
 * rectangle before SquareIcon copies any pixel.
 */
#include <kwz210/HostWindow.h>

#include <algorithm>

#include "core/CoreState.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Image.h"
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
  // X and Y already hold the window coordinates, which stay when there is no display; otherwise
  // WindowToFrame receives them by reference to turn them into frame coordinates.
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
void WindowTitle(const std::string& title) {
  if (const auto& display = State().Display) display->SetTitle(title);
}

namespace {
// The rectangle on a transparent square, centred: window systems show icons square.
platform::Image SquareIcon(const platform::Image& picture, int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t side = std::max(width, height);
  platform::Image icon(side, side, 0);
  // A 20 by 10 picture gives side 20, dx 0 and dy 5, so five transparent rows stay above and
  // below. An odd difference leaves the extra row or column at the bottom or right.
  const int32_t dx = (side - width) / 2, dy = (side - height) / 2;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) icon.At(dx + x, dy + y) = picture.At(left + x, top + y);
  }
  return icon;
}
}  // namespace

bool WindowIcon(int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height) {
  const CoreState& s = State();
  // Textures are numbered from 1, so slot 0 is refused.
  if (!s.Display || Texture < 1 || static_cast<size_t>(Texture) >= s.TextureSlots.size()) return false;
  const TextureSlot& slot = s.TextureSlots[static_cast<size_t>(Texture)];
  if (!slot.loaded || !slot.pixels) return false;
  const platform::Image& picture = *slot.pixels;
  // The sums are made in 64 bits, as SrcX + Width could overflow int32_t and slip past the test.
  // SquareIcon relies on this check and does none itself.
  const bool inside = SrcX >= 0 && SrcY >= 0 && Width > 0 && Height > 0 &&
                      static_cast<int64_t>(SrcX) + Width <= picture.Width() &&
                      static_cast<int64_t>(SrcY) + Height <= picture.Height();
  if (!inside) return false;
  s.Display->SetIcon(std::make_shared<const platform::Image>(SquareIcon(picture, SrcX, SrcY, Width, Height)));
  return true;
}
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

bool DesktopCursorPosition(int32_t& x, int32_t& y) { return platform::DesktopMousePosition(x, y); }

bool FrameScreenArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  const auto& display = State().Display;
  // The four outputs are written only when there is a frame area; on false the caller's values are
  // untouched.
  const auto area = display ? display->FrameOnDesktop() : std::nullopt;
  if (!area) return false;
  left = area->Left;
  top = area->Top;
  right = area->Right;
  bottom = area->Bottom;
  return true;
}

void ShowSystemCursor(bool show) { platform::ShowSystemCursor(show); }

void ShowMessageBox(const std::string& title, const std::string& text, bool critical) {
  platform::MessageBox(title, text, critical);
}

bool OpenUrl(const std::string& url) { return platform::OpenUrl(url); }

}  // namespace kwz
