#include "platform/SdlVideo.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/SdlSubsystem.h"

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

// The environment that decides which display SDL finds.
std::string DisplayEnvironment() {
  std::string env;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    env += std::string(name) + "=" + (value != nullptr ? value : "") + "\n";
  }
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return env + (hint != nullptr ? hint : "");
}

bool NamedInEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

bool StartVideo() {
  // Each failure is told once for an environment. Where nothing names a display or a
  // driver, none can turn up without the environment changing: SDL is not asked again,
  // whose window system libraries may each time print to standard error after the one
  // clear message. A display that is named but not reachable yet (a server starting) is
  // asked for again every time.
  static std::mutex lock;
  static std::optional<std::string> toldIn;
  static bool final = false;
  const std::lock_guard<std::mutex> held(lock);
  const std::string environment = DisplayEnvironment();
  if (final && toldIn == environment) {
    SDL_SetError("No display was found (no X11 or Wayland display is reachable)");
    return false;
  }
  const bool started = StartSdlSubsystems(SDL_INIT_VIDEO) == 0;
  if (started && (DriverAskedFor() || !ShowsNothing(SDL_GetCurrentVideoDriver()))) return true;
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const bool asked = DriverAskedFor();
  if (asked) {
    // The driver named cannot start (no server for it): SDL's own words say why.
    if (toldIn != environment) {
      std::fprintf(stderr, "The video driver %s could not start: %s\n", SDL_GetHint(SDL_HINT_VIDEODRIVER),
                   SDL_GetError());
    }
  } else {
    SDL_SetError("No display was found (no X11 or Wayland display is reachable)");
    if (toldIn != environment) {
      std::fputs("No display was found: set DISPLAY or WAYLAND_DISPLAY to a running display "
                 "(or SDL_VIDEODRIVER to choose a video driver).\n",
                 stderr);
    }
  }
  toldIn = environment;
  final = !asked && !NamedInEnvironment("DISPLAY") && !NamedInEnvironment("WAYLAND_DISPLAY");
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
