#include "platform/Events.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/SdlEvents.h"
#include "platform/XErrorTrap.h"

namespace kwz::platform {

namespace {

// Listeners are held weakly: a token that dies takes its listener with it, even in the
// middle of a dispatch.
template <class Fn>
struct ListenerList {
  std::vector<std::weak_ptr<Fn>> items;

  ListenerToken Add(Fn fn) {
    auto handle = std::make_shared<Fn>(std::move(fn));
    items.push_back(handle);
    return ListenerToken(handle);
  }

  // True when a listener took it.
  template <class... Args>
  bool Dispatch(const Args&... args) {
    std::erase_if(items, [](const auto& w) { return w.expired(); });
    const auto snapshot = items;
    bool heard = false;
    for (const auto& weak : snapshot) {
      if (auto fn = weak.lock()) {
        (*fn)(args...);
        heard = true;
      }
    }
    return heard;
  }

  bool Empty() {
    std::erase_if(items, [](const auto& w) { return w.expired(); });
    return items.empty();
  }
};

thread_local ListenerList<std::function<void(const SDL_Event&)>> tSdlListeners;
thread_local ListenerList<std::function<void(const WindowEventInfo&)>> tWindowListeners;
// A close request that no listener heard: the window's close button during the start-up
// frames comes before the program can register. The next pump with a listener hands it
// over; the close button's two events (the window's and the quit) are one request.
thread_local bool tCloseKept = false;

void Send(WindowEvent type, int32_t button = 0, int32_t x = 0, int32_t y = 0) {
  const bool heard = tWindowListeners.Dispatch(WindowEventInfo{type, button, x, y});
  if (type == WindowEvent::CloseRequested && !heard) tCloseKept = true;
}

void HandOverKeptClose() {
  if (!tCloseKept || tWindowListeners.Empty()) return;
  tCloseKept = false;
  Send(WindowEvent::CloseRequested);
}

int32_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

void DispatchWindow(const SDL_Event& e) {
  switch (e.type) {
    // The last window's close button (SDL starts without signal handlers of its own, so
    // no signal comes this way).
    case SDL_QUIT: Send(WindowEvent::CloseRequested); break;
    case SDL_MOUSEBUTTONDOWN: Send(WindowEvent::MouseDown, ButtonBit(e.button.button), e.button.x, e.button.y); break;
    case SDL_MOUSEBUTTONUP: Send(WindowEvent::MouseUp, ButtonBit(e.button.button), e.button.x, e.button.y); break;
    case SDL_MOUSEMOTION: Send(WindowEvent::MouseMove, 0, e.motion.x, e.motion.y); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Send(WindowEvent::CloseRequested); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Send(WindowEvent::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Send(WindowEvent::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED: Send(WindowEvent::Minimized); break;
        case SDL_WINDOWEVENT_RESTORED: Send(WindowEvent::Restored); break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace

void PumpEvents() {
  HandOverKeptClose();
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    DispatchWindow(event);
    tSdlListeners.Dispatch(event);
  }
}

ListenerToken AddWindowListener(std::function<void(const WindowEventInfo&)> listener) {
  return tWindowListeners.Add(std::move(listener));
}

void ForgetKeptClose() { tCloseKept = false; }

void KeepClose() { tCloseKept = true; }

void KeepCloseRequests(SDL_Window* window) {
  if (window == nullptr || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SettleX(window);
  // SDL turns what has arrived for the window into its events while it still knows the
  // window; the close among them is taken out, as SDL's quit for the last window is.
  SDL_PumpEvents();
  struct Closes {
    Uint32 window;
    bool taken = false;
  } closes{SDL_GetWindowID(window)};
  SDL_FilterEvents(
      [](void* data, SDL_Event* e) -> int {
        auto& c = *static_cast<Closes*>(data);
        const bool windowClose = e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE &&
                                 e->window.windowID == c.window;
        const bool close = windowClose || e->type == SDL_QUIT;
        c.taken = c.taken || close;
        return close ? 0 : 1;
      },
      &closes);
  if (closes.taken) tCloseKept = true;
}

ListenerToken AddSdlListener(std::function<void(const SDL_Event&)> listener) {
  return tSdlListeners.Add(std::move(listener));
}

bool AnyWindowMinimized() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  // The engine opens one window; its id is the first one SDL hands out.
  for (uint32_t id = 1; id < 8; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) {
      if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) return true;
    }
  }
  return false;
}

void HideWindows() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  for (uint32_t id = 1; id < 8; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_HideWindow(w);
  }
}

void DesktopSize(int32_t& width, int32_t& height) {
  width = 640;
  height = 480;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
}

bool DesktopMousePosition(int32_t& x, int32_t& y) {
  x = 0;
  y = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  int px = 0, py = 0;
  SDL_Window* over = SDL_GetMouseFocus();
  if (over == nullptr) {
    SDL_GetGlobalMouseState(&px, &py);
    x = px;
    y = py;
    return false;
  }
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(over, &wx, &wy);
  SDL_GetMouseState(&px, &py);
  x = wx + px;
  y = wy + py;
  return true;
}

void MessageBox(const std::string& title, const std::string& text, bool critical) {
  const uint32_t flags = critical ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool headless = driver == nullptr || std::string(driver) == "dummy" || std::string(driver) == "offscreen";
  if (headless || SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

}  // namespace kwz::platform
