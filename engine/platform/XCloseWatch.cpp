#include "platform/XCloseWatch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string_view>
#include <vector>

namespace kwz::platform {

namespace {

// A window manager's close: WM_PROTOCOLS with WM_DELETE_WINDOW.
bool IsClose(const XClientMessageEvent& message) {
  if (message.format != 32) return false;
  const Atom protocols = XInternAtom(message.display, "WM_PROTOCOLS", True);
  const Atom close = XInternAtom(message.display, "WM_DELETE_WINDOW", True);
  return protocols != None && message.message_type == protocols && static_cast<Atom>(message.data.l[0]) == close;
}

// Whether SDL has a window on that X window now (its ids count up from 1).
bool SdlHas(::Window id, SDL_Window* newest) {
  const Uint32 last = newest != nullptr ? SDL_GetWindowID(newest) : 0;
  for (Uint32 i = 1; i <= last; ++i) {
    SDL_Window* window = SDL_GetWindowFromID(i);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.window == id) {
      return true;
    }
  }
  return false;
}

}  // namespace

XCloseWatch::XCloseWatch() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return;
  before_ = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  set_ = true;
}

XCloseWatch::~XCloseWatch() {
  // Turned off, SDL drops those still queued.
  if (set_) SDL_EventState(SDL_SYSWMEVENT, before_);
}

bool XCloseWatch::TakeLostCloses(SDL_Window* newest) {
  if (!set_) return false;
  // Nothing is asked of SDL or the server while SDL filters its queue: the messages are
  // looked at after.
  std::vector<XClientMessageEvent> messages;
  SDL_FilterEvents(
      [](void* data, SDL_Event* e) -> int {
        if (e->type != SDL_SYSWMEVENT) return 1;
        const SDL_SysWMmsg* message = e->syswm.msg;
        if (message != nullptr && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == ClientMessage) {
          static_cast<std::vector<XClientMessageEvent>*>(data)->push_back(message->msg.x11.event.xclient);
        }
        return 0;
      },
      &messages);
  for (const XClientMessageEvent& message : messages) {
    if (IsClose(message) && !SdlHas(message.window, newest)) return true;
  }
  return false;
}

}  // namespace kwz::platform
