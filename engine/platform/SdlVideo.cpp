#include "platform/SdlVideo.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace kwz::platform {

namespace {

// SDL falls back to a driver that shows nothing when it finds no X or Wayland display; a
// program would then run unseen with a core busy. Such a driver is taken only when asked
// for by name (SDL_VIDEODRIVER), as the headless tests do.
bool ShowsNothing(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool DriverAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && asked[0] != '\0';
}

bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (DriverAskedFor() || !ShowsNothing(SDL_GetCurrentVideoDriver())) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetError("No display was found (no X11 or Wayland display is reachable)");
  static bool told = false;
  if (!told) {
    told = true;
    std::fputs("No display was found: set DISPLAY or WAYLAND_DISPLAY to a running display "
               "(or SDL_VIDEODRIVER to choose a video driver).\n",
               stderr);
  }
  return false;
}

}  // namespace

SdlVideo::SdlVideo() : ok_(StartVideo()) {}

SdlVideo::~SdlVideo() {
  if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace kwz::platform
