#include "platform/Events.h"

#include <vector>

#include "platform/SdlEvents.h"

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

  template <class... Args>
  void Dispatch(const Args&... args) {
    std::erase_if(items, [](const auto& w) { return w.expired(); });
    const auto snapshot = items;
    for (const auto& weak : snapshot) {
      if (auto fn = weak.lock()) (*fn)(args...);
    }
  }
};

thread_local ListenerList<std::function<void(const SDL_Event&)>> tSdlListeners;
thread_local ListenerList<std::function<void(WindowEvent)>> tWindowListeners;

void DispatchWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: tWindowListeners.Dispatch(WindowEvent::CloseRequested); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: tWindowListeners.Dispatch(WindowEvent::FocusLost); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: tWindowListeners.Dispatch(WindowEvent::FocusGained); break;
    case SDL_WINDOWEVENT_MINIMIZED: tWindowListeners.Dispatch(WindowEvent::Minimized); break;
    case SDL_WINDOWEVENT_RESTORED: tWindowListeners.Dispatch(WindowEvent::Restored); break;
    default: break;
  }
}

}  // namespace

void PumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) DispatchWindow(event.window);
    if (event.type == SDL_QUIT) tWindowListeners.Dispatch(WindowEvent::CloseRequested);
    tSdlListeners.Dispatch(event);
  }
}

ListenerToken AddWindowListener(std::function<void(WindowEvent)> listener) {
  return tWindowListeners.Add(std::move(listener));
}

ListenerToken AddSdlListener(std::function<void(const SDL_Event&)> listener) {
  return tSdlListeners.Add(std::move(listener));
}

}  // namespace kwz::platform
