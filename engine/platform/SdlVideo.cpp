#include "platform/SdlVideo.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KWZ_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWZ_LEAK_CHECKED 1
#endif
#endif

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

// Under the leak checker only: the GL drivers that the video loaded (Mesa's dri/*_dri.so
// and libgallium) keep small allocations to the end and are unloaded when the display
// closes, before the check runs, so their frames would have no name and no suppression
// could single them out. Kept loaded, they are named, and the suppression file matches
// them and nothing of the project's own.
void KeepGlDriversLoaded() {
#ifdef KWZ_LEAK_CHECKED
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("/dri/") != std::string::npos || name.find("libgallium") != std::string::npos) {
          static_cast<std::vector<std::string>*>(found)->push_back(name);
        }
        return 0;
      },
      &drivers);
  // Opened outside the walk, which holds the loader's lock; never closed on purpose.
  for (const auto& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

SdlVideo::SdlVideo() : ok_(StartVideo()) {}

SdlVideo::~SdlVideo() {
  if (!ok_) return;
  KeepGlDriversLoaded();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace kwz::platform
