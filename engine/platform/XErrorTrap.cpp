#include "platform/XErrorTrap.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace kwz::platform {

namespace {

// The innermost trap set: Xlib's handler takes no argument of ours, so the one place
// it can find its trap is here. Traps are set and lifted on the thread that runs the
// video, innermost first.
XErrorTrap* innermost = nullptr;

int TakeRefusal(::Display* server, XErrorEvent* error) {
  if (innermost == nullptr) {
    // Only a handler that kept ours and put it back after its trap ended gets here.
    std::fprintf(stderr, "An X request was refused (error %d, request %d.%d) outside a display's start\n",
                 error->error_code, error->request_code, error->minor_code);
    return 0;
  }
  innermost->Take(server, error->error_code, error->request_code, error->minor_code);
  return 0;
}

// The request's name in Xlib's error database ("X_MapWindow", "X_GLXCreateContext"); an
// extension's requests are named after the extension, which only the server can tell
// from its opcode.
std::string RequestName(::Display* server, int request, int minor) {
  char text[256] = "";
  if (request < 128) {
    XGetErrorDatabaseText(server, "XRequest", std::to_string(request).c_str(), "", text, sizeof text);
    return text[0] != '\0' ? text : "request " + std::to_string(request);
  }
  std::string extension;
  int count = 0;
  if (char** names = XListExtensions(server, &count)) {
    for (int i = 0; i < count && extension.empty(); ++i) {
      int major = 0, firstEvent = 0, firstError = 0;
      if (XQueryExtension(server, names[i], &major, &firstEvent, &firstError) && major == request) {
        extension = names[i];
      }
    }
    XFreeExtensionList(names);
  }
  const std::string numbers = std::to_string(request) + "." + std::to_string(minor);
  if (extension.empty()) return "request " + numbers;
  XGetErrorDatabaseText(server, "XRequest", (extension + "." + std::to_string(minor)).c_str(), "", text,
                        sizeof text);
  return text[0] != '\0' ? std::string(text) : extension + " request " + numbers;
}

// The connection of the window when it is an X11 one, else null.
::Display* XServerOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return info.info.x11.display;
  }
#else
  (void)window;
#endif
  return nullptr;
}

}  // namespace

XErrorTrap::XErrorTrap() {
  // Other drivers are left alone: no X connection of SDL's to refuse anything.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return;
  outer_ = innermost;
  innermost = this;
  replaced_ = reinterpret_cast<void (*)()>(XSetErrorHandler(&TakeRefusal));
  set_ = true;
}

XErrorTrap::~XErrorTrap() {
  if (!set_) return;
  const XErrorHandler now = XSetErrorHandler(reinterpret_cast<XErrorHandler>(replaced_));
  if (now != &TakeRefusal) XSetErrorHandler(now);
  innermost = outer_;
}

void XErrorTrap::Take(_XDisplay* server, int code, int request, int minor) {
  server_ = server;
  if (refused_++ > 0) return;
  // Xlib's own handler reads the error's text here too: it asks nothing of the server.
  char text[256] = "";
  XGetErrorText(server, code, text, sizeof text);
  error_ = text[0] != '\0' ? text : "X error " + std::to_string(code);
  request_ = request;
  minor_ = minor;
}

void XErrorTrap::Settle(SDL_Window* window) {
  if (!set_) return;
  if (::Display* server = XServerOf(window)) server_ = server;
  if (server_ == nullptr) return;
  XSync(server_, False);
  if (refused_ == 0) return;
  if (!named_) {
    error_ += " in " + RequestName(server_, request_, minor_);
    named_ = true;
  }
  what_ = error_;
  if (refused_ > 1) what_ += " (and " + std::to_string(refused_ - 1) + " more refused)";
}

void SettleX(SDL_Window* window) {
  if (::Display* server = XServerOf(window)) XSync(server, False);
}

}  // namespace kwz::platform
