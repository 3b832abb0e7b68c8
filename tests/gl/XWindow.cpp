/*
 * Reaches past SDL to the X server for a window's size and pixels, and to resize it, ask it to
 * close or provoke an error. Functions given an SDL window first look up its display and id with
 * Find, which throws on another video driver. Refused requests come back later, so a test sets an
 * XRefusalCounter, sends the bad request, calls XSettle and then reads the count.
 */
#include "gl/XWindow.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>

namespace kwz::test {

namespace {

struct XWindow {
  ::Display* Server = nullptr;
  ::Window Id = 0;
};

XWindow Find(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller has, so it must be
  // filled in before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    throw std::runtime_error("not a window of SDL's X11 driver");
  }
  return {info.info.x11.display, info.info.x11.window};
}

// A global, because Xlib's handler is a plain function with no user data. Counters alive together
// share it, and a new one sets it back to zero.
int refusalsCounted = 0;

// Returning lets the program go on, where Xlib's default handler would exit.
int CountRefusal(::Display*, XErrorEvent*) {
  ++refusalsCounted;
  return 0;
}

// XDestroyImage is a macro, so it needs a wrapper to serve as a deleter.
struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

}  // namespace

void XWindowSize(SDL_Window* window, int32_t& width, int32_t& height) {
  const XWindow x = Find(window);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.Server, x.Id, &attributes) == 0) throw std::runtime_error("no window attributes");
  width = attributes.width;
  height = attributes.height;
}

platform::Image XWindowPixels(SDL_Window* window) {
  const XWindow x = Find(window);
  int32_t w = 0, h = 0;
  XWindowSize(window, w, h);
  // Whatever was drawn reaches the server before it is read.
  XSync(x.Server, False);
  const std::unique_ptr<XImage, ImageDeleter> shot(XGetImage(x.Server, x.Id, 0, 0, static_cast<unsigned>(w),
                                                             static_cast<unsigned>(h), AllPlanes, ZPixmap));
  if (!shot) throw std::runtime_error("window not read");
  platform::Image image(w, h);
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t col = 0; col < w; ++col) {
      // Xvfb's 24-bit true colour: 0xRRGGBB.
      image.At(col, row) = 0xFF000000u | (static_cast<uint32_t>(XGetPixel(shot.get(), col, row)) & 0xFFFFFFu);
    }
  }
  return image;
}

void XResize(SDL_Window* window, int32_t width, int32_t height) {
  const XWindow x = Find(window);
  XResizeWindow(x.Server, x.Id, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(x.Server, False);
}

void XAskToClose(SDL_Window* window) {
  const XWindow x = Find(window);
  // Atoms belong to the server, not to a connection, so those interned here mean the same to the
  // window's client.
  const std::unique_ptr<::Display, int (*)(::Display*)> manager(XOpenDisplay(DisplayString(x.Server)),
                                                                 &XCloseDisplay);
  if (!manager) throw std::runtime_error("no connection of the window manager's");
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = x.Id;
  close.xclient.message_type = XInternAtom(manager.get(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(manager.get(), "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(manager.get(), x.Id, False, NoEventMask, &close) == 0) throw std::runtime_error("close not sent");
  XSync(manager.get(), False);
}

void XSendRefusedRequest(SDL_Window* window) {
  // No window has the id 0.
  XMapWindow(Find(window).Server, 0);
}

void XSettle(SDL_Window* window) { XSync(Find(window).Server, False); }

XHandler XErrorHandlerNow() {
  // Xlib tells the handler only by replacing it, so the old one goes straight back.
  const XErrorHandler now = XSetErrorHandler(nullptr);
  XSetErrorHandler(now);
  return reinterpret_cast<XHandler>(now);
}

XRefusalCounter::XRefusalCounter() {
  refusalsCounted = 0;
  before_ = reinterpret_cast<void (*)()>(XSetErrorHandler(&CountRefusal));
}

// A refusal still unread now goes to the earlier handler, so settle first.
XRefusalCounter::~XRefusalCounter() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(before_)); }

int XRefusalCounter::Count() const { return refusalsCounted; }

bool XRefusalCounter::Set() const { return XErrorHandlerNow() == reinterpret_cast<XHandler>(&CountRefusal); }

}  // namespace kwz::test
