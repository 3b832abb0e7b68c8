#pragma once
// Starts whose OpenGL context the X server refuses, each way a start may be asked for:
// for tests that run them in a process of their own, whose GLX finds no driver of its
// own (LIBGL_DRIVERS_PATH names none) and so asks the X server for the context, which
// Xvfb refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace kwz::test {

// How a start is asked for: KWZ_DISPLAY and SDL_RENDER_DRIVER ("" leaves it unset).
struct StartAsked {
  const char* display;
  const char* renderDriver;
};

inline void PrintTo(const StartAsked& asked, std::ostream* out) {
  *out << "KWZ_DISPLAY=" << asked.display << " SDL_RENDER_DRIVER=" << asked.renderDriver;
}

// Sets this process's environment for the start asked, with OpenGL to be refused.
inline void AskForRefusedStart(const StartAsked& asked) {
  setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
  setenv("KWZ_DISPLAY", asked.display, 1);
  if (asked.renderDriver[0] != '\0') {
    setenv("SDL_RENDER_DRIVER", asked.renderDriver, 1);
  } else {
    unsetenv("SDL_RENDER_DRIVER");
  }
}

// Every way: the display chosen, each forced, and SDL's renderer forced to software.
inline auto RefusedStarts() {
  return ::testing::Values(StartAsked{"", ""}, StartAsked{"gl", ""}, StartAsked{"sdl", ""},
                           StartAsked{"sdl", "software"});
}

inline std::string RefusedStartName(const ::testing::TestParamInfo<StartAsked>& info) {
  return std::string(info.param.display[0] != '\0' ? info.param.display : "Chosen") +
         (info.param.renderDriver[0] != '\0' ? "Software" : "");
}

}  // namespace kwz::test
