// Which display a start gets: the OpenGL one where an OpenGL 3.3 core context can be
// had in a real window, else the SDL renderer (the software renderer, headless runs).
// KWZ_DISPLAY=gl or =sdl forces the choice; =null gives a display that draws nothing
// (benchmarks and headless tools: the engine's own cost without a renderer's).
#include <SDL.h>

#include <cstdlib>
#include <exception>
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

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayConfig& config) {
  const char* forced = std::getenv("KWZ_DISPLAY");
  const std::string_view choice = forced != nullptr ? forced : "";
  if (choice == "null") {
    auto display = std::make_unique<NullDisplay>(config.Width, config.Height);
    display->SetTitle(config.Title);
    display->SetIcon(config.Icon);
    return display;
  }
  // Held until the display holds its own: SDL's X11 driver shut and started again at
  // once does not always come back.
  const SdlVideo video;
  if (choice != "sdl" && (choice == "gl" || OpenGlLikely(video))) {
    try {
      return std::make_unique<GlDisplay>(config);
    } catch (const std::exception& e) {
      SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "OpenGL display not available (%s); using SDL's renderer",
                  e.what());
    }
  }
  return std::make_unique<SdlDisplay>(config);
}

}  // namespace kwz::platform
