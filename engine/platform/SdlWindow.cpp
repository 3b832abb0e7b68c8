#include "platform/SdlWindow.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/Letterbox.h"
#include "platform/SdlEvents.h"
#include "platform/WindowSystemSize.h"

namespace kwz::platform {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The size of the box around every display.
void DesktopsExtent(int32_t& width, int32_t& height) {
  SDL_Rect all{0, 0, 0, 0};
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (all.w == 0) {
      all = bounds;
    } else {
      SDL_UnionRect(&all, &bounds, &all);
    }
  }
  width = all.w;
  height = all.h;
}

// Events after which SDL may record a size the window system did not give: SDL takes
// a full-screen window to have the desktop's size when it is shown, restored or moved
// to another display, and when the displays change.
bool SdlMayRecordAnotherSize(const SDL_Event& e, Uint32 windowId) {
  if (e.type == SDL_DISPLAYEVENT) return true;
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != windowId) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

}  // namespace

SdlWindow::SdlWindow(const DisplayConfig& config, Uint32 extraFlags) {
  // A window may be resized and maximised: the frame is presented scaled to it.
  Uint32 flags = extraFlags | (config.Windowed ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE)
                                               : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = config.Width, h = config.Height;
  if (config.Windowed && config.Place && config.Place->Right > config.Place->Left &&
      config.Place->Bottom > config.Place->Top) {
    x = config.Place->Left;
    y = config.Place->Top;
    w = config.Place->Right - config.Place->Left;
    h = config.Place->Bottom - config.Place->Top;
  }
  if (config.Windowed && config.Maximized) flags |= SDL_WINDOW_MAXIMIZED;
  window_.reset(SDL_CreateWindow(config.Title.c_str(), x, y, w, h, flags));
  if (!window_) throw std::runtime_error(std::string("Window not created: ") + SDL_GetError());
  TakeRealSize();
  sizeListener_ = AddSdlListener([this](const SDL_Event& e) {
    if (SdlMayRecordAnotherSize(e, SDL_GetWindowID(window_.get()))) TakeRealSize();
  });
}

SdlWindow::~SdlWindow() { KeepCloseRequests(window_.get()); }

void SdlWindow::TakeRealSize() {
  // SDL takes the size told at once when pumped now: its events would wait for the
  // next pump, a frame later.
  if (ReportWindowSystemSize(window_.get())) SDL_PumpEvents();
}

void SdlWindow::Reapply(const DisplayConfig& config) {
  TakeRealSize();
  SetIcon(config.Icon.get());
  if (!config.Windowed) return;
  // Below half the frame's size the picture would no longer be readable; beyond the
  // desktops a window only costs memory (the software renderer keeps a copy of it).
  SDL_SetWindowMinimumSize(window_.get(), std::max(1, config.Width / 2), std::max(1, config.Height / 2));
  int32_t maxW = 0, maxH = 0;
  DesktopsExtent(maxW, maxH);
  SDL_SetWindowMaximumSize(window_.get(), std::max(maxW, config.Width), std::max(maxH, config.Height));
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }

void SdlWindow::SetIcon(const Image* icon) {
  if (icon == nullptr || icon->Width() <= 0 || icon->Height() <= 0) return;
  // SDL copies the pixels; the surface only lends them for the call.
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon->Pixels().data()), icon->Width(), icon->Height(), 32, icon->Width() * 4,
      SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  SDL_SetWindowIcon(window_.get(), surface.get());
}

DisplayConfig SdlWindow::Current(const DisplayConfig& config) const {
  DisplayConfig now = config;
  if (!config.Windowed) return now;
  now.Maximized = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  SDL_GetWindowSize(window_.get(), &w, &h);
  now.Place = IntRect{x, y, x + w, y + h};
  return now;
}

bool SdlWindow::Minimized() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0; }

void SdlWindow::ToFrame(const DisplayConfig& config, int32_t windowX, int32_t windowY, float& frameX,
                        float& frameY) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  WindowToFramePoint(FitFrame(config.Width, config.Height, w, h), config.Width, config.Height, windowX, windowY,
                     frameX, frameY);
}

std::optional<IntRect> SdlWindow::FrameOnDesktop(const DisplayConfig& config) const {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  SDL_GetWindowSize(window_.get(), &w, &h);
  const Letterbox box = FitFrame(config.Width, config.Height, w, h);
  if (box.Empty()) return std::nullopt;
  return IntRect{x + box.X, y + box.Y, x + box.X + box.Width, y + box.Y + box.Height};
}

}  // namespace kwz::platform
