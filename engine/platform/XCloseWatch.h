#pragma once
// Inside the platform layer only: close messages for windows that SDL has given up. SDL
// makes a window anew under the hood while it tries a renderer (X11 does for OpenGL),
// and drops what the window system sends the window it replaced; to the player it is
// one window, and the close button pressed on it in that moment is still a close. While
// a watch lives, SDL hands every event of the X server to the queue first, and the
// watch finds the close messages among them for a window that SDL no longer has.
// Xlib stays in XCloseWatch.cpp: its macros would clash with the engine's names.
#include <SDL.h>

namespace kwz::platform {

class XCloseWatch {
 public:
  // Where SDL's video runs on X11 (elsewhere the watch does nothing at all).
  XCloseWatch();
  // Puts SDL's handling of the window system's events back as it was.
  ~XCloseWatch();
  XCloseWatch(const XCloseWatch&) = delete;
  XCloseWatch& operator=(const XCloseWatch&) = delete;

  // Takes the window system's events out of SDL's queue: true when one of them asked a
  // window that SDL no longer has to close. The newest window SDL has made bounds the
  // ones it may still have.
  bool TakeLostCloses(SDL_Window* newest);

 private:
  bool set_ = false;
  Uint8 before_ = SDL_DISABLE;
};

}  // namespace kwz::platform
