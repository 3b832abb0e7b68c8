// Which display a start gets: the OpenGL one where an OpenGL 3.3 core context can be
// had in a real window, else the SDL renderer (the software renderer, headless runs),
// else SDL's software renderer kept apart from OpenGL.
// KWZ_DISPLAY=gl or =sdl forces the choice; =null gives a display that draws nothing
// (benchmarks and headless tools: the engine's own cost without a renderer's).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/GlDisplay.h"
#include "platform/NullDisplay.h"
#include "platform/SdlDisplay.h"
#include "platform/SdlVideo.h"

namespace kwz::platform {

namespace {

bool OpenGlLikely(const SdlVideo& video) {
  if (!video.Ok()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name == "dummy" || name == "offscreen" || name == "evdev") return false;
  const char* render = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return render == nullptr || std::string_view(render) != "software";
}

// Said where the user sees it at once, and handed to the caller for its log.
void Warn(const std::string& text, const std::function<void(const std::string&)>& warn) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (warn) warn(text);
}

// The environment's text as a line can show it: printable, and not without end.
std::string Shown(std::string_view value) {
  constexpr size_t Longest = 64;
  std::string shown;
  for (const char c : value.substr(0, Longest)) shown += (c >= ' ' && c <= '~') ? c : '?';
  if (value.size() > Longest) shown += "...";
  return shown;
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayConfig& config,
                                         const std::function<void(const std::string&)>& warn) {
  const char* forced = std::getenv("KWZ_DISPLAY");
  const std::string_view choice = forced != nullptr ? forced : "";
  if (!choice.empty() && choice != "gl" && choice != "sdl" && choice != "null") {
    Warn("KWZ_DISPLAY=" + Shown(choice) + " names no display (gl, sdl or null); choosing as without it", warn);
  }
  if (choice == "null") {
    auto display = std::make_unique<NullDisplay>(config.Width, config.Height);
    display->SetTitle(config.Title);
    display->SetIcon(config.Icon);
    return display;
  }
  // Held until the display holds its own: SDL's X11 driver shut and started again at
  // once does not always come back.
  const SdlVideo video;
  // Each display that cannot start (the X server refusing its OpenGL context among the
  // causes) is said with its cause, and the next is tried; the last draws without
  // OpenGL at all.
  if (choice != "sdl" && (choice == "gl" || OpenGlLikely(video))) {
    try {
      return std::make_unique<GlDisplay>(config);
    } catch (const std::exception& e) {
      Warn(std::string("OpenGL display not available (") + e.what() + "); using SDL's renderer", warn);
    }
  }
  try {
    return std::make_unique<SdlDisplay>(config);
  } catch (const std::exception& e) {
    Warn(std::string("SDL's renderer not available (") + e.what() + "); using SDL's software renderer without OpenGL",
         warn);
  }
  try {
    return std::make_unique<SdlDisplay>(config, SdlRenderers::SoftwareOnly);
  } catch (const std::exception& e) {
    Warn(std::string("SDL's software renderer not available (") + e.what() + "); no display can be started", warn);
    throw std::runtime_error(std::string("No display could be started: ") + e.what());
  }
}

}  // namespace kwz::platform
