#pragma once
// A window as the X server has it, asked of the server itself rather than of SDL, which
// keeps sizes of its own: its size, what it shows, and a resize by the window system.
// Xlib stays in XWindow.cpp (its macros would clash with the tests' names).
#include <SDL.h>

#include <cstdint>

#include "platform/Image.h"

namespace kwz::test {

// The window's size on the X server.
void XWindowSize(SDL_Window* window, int32_t& width, int32_t& height);
// The window's pixels on the X server, as wide and high as the window, opaque.
platform::Image XWindowPixels(SDL_Window* window);
// Resizes the window as a window system would, past SDL; SDL hears of it as of any
// change the window system makes.
void XResize(SDL_Window* window, int32_t width, int32_t height);

// Asks the window to close as a window manager does for its close button: a
// WM_DELETE_WINDOW message sent from a connection of its own, and taken by the server
// (on its way to the window's connection) when this returns.
void XAskToClose(SDL_Window* window);

// Sends the window's X server a request it refuses (a window that does not exist is
// mapped) and returns at once: the refusal arrives when the connection is next read.
void XSendRefusedRequest(SDL_Window* window);
// Has the server answer every request sent so far on the window's connection.
void XSettle(SDL_Window* window);

// The X error handler set now, its type erased (it cannot be named without Xlib).
using XHandler = void (*)();
XHandler XErrorHandlerNow();

// An X error handler of the test's own, set for the life of the object (the one before
// put back after), counting the refusals that reach it.
class XRefusalCounter {
 public:
  XRefusalCounter();
  ~XRefusalCounter();
  XRefusalCounter(const XRefusalCounter&) = delete;
  XRefusalCounter& operator=(const XRefusalCounter&) = delete;
  int Count() const;
  // Whether the handler set now is this counter's.
  bool Set() const;

 private:
  void (*before_)() = nullptr;
};

}  // namespace kwz::test
