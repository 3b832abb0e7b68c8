#pragma once
// Inside the platform layer only: the requests an X server refuses while a display
// starts. Xlib's default handler ends the process at the first refusal, and an X server
// that will not make the OpenGL context asked of it (one without indirect GLX, when no
// direct driver can be loaded) refuses inside SDL, while it makes a window for OpenGL
// or a renderer on one. While a trap is set the engine's own handler takes each
// refusal instead, so that the display that met it can be given up and the next tried.
// Xlib stays in XErrorTrap.cpp: its macros would clash with the engine's names.
#include <SDL.h>

#include <string>

struct _XDisplay;

namespace kwz::platform {

class XErrorTrap {
 public:
  // Sets the engine's handler where SDL's video runs on X11 (elsewhere the trap does
  // nothing at all), keeping the handler it replaces. A trap lives within the life of
  // SDL's video, whose connection it settles.
  XErrorTrap();
  // Puts the replaced handler back, unless another one was set since and left in place.
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits until the X server has answered every request sent so far, so that refusals
  // still on their way arrive now, inside the trap: on the connection of the window
  // when it is an X11 one, else on the last connection seen.
  void Settle(SDL_Window* window = nullptr);
  bool Caught() const { return refused_ > 0; }
  // The first refusal as the X server names it ("BadValue (integer parameter out of
  // range for operation) in X_GLXCreateContext", the request named once settled), and
  // how many more followed; empty when none.
  std::string What() const { return what_.empty() ? error_ : what_; }

  // Used by the handler only.
  void Take(_XDisplay* server, int code, int request, int minor);

 private:
  bool set_ = false;
  // The handler replaced, kept as Xlib's handler type erased (its event type cannot be
  // named without Xlib).
  void (*replaced_)() = nullptr;
  XErrorTrap* outer_ = nullptr;
  _XDisplay* server_ = nullptr;
  int refused_ = 0;
  // The first refusal: its error text at once, the request's name once the handler has
  // returned (finding an extension's name takes requests of its own).
  std::string error_;
  int request_ = 0, minor_ = 0;
  bool named_ = false;
  std::string what_;
};

// Waits until the X server has answered every request sent so far on the window's
// connection, so that what it sent the window before then (another client's close
// message among it) has arrived. Does nothing where the window is not an X11 one.
void SettleX(SDL_Window* window);

}  // namespace kwz::platform
