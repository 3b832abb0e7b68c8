// The display modes offered for full screen.
#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/Display.h"
#include "platform/SdlVideo.h"

namespace kwz::platform {

namespace {

constexpr int32_t kUnknownRefresh = 60;

// Goes by the bytes a pixel takes, not its colour bits: 24 bits of colour stored in four bytes
// count as 32, and so does an unknown format.
int32_t BitDepthOf(uint32_t format) {
  switch (SDL_BYTESPERPIXEL(format)) {
    case 2: return 16;
    case 3: return 24;
    default: return 32;
  }
}

}  // namespace

std::vector<DisplayMode> ListDisplayModes() {
  SdlVideo video;
  // Without a display there is no mode to show a picture in.
  if (!video.Ok()) return {};
  SDL_DisplayMode desktop{};
  const bool haveDesktop = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
  // SDL gives a rate of 0 when the desktop's is unspecified, so only a positive one is taken.
  const int32_t refresh =
      haveDesktop && desktop.refresh_rate > 0 ? desktop.refresh_rate : kUnknownRefresh;

  constexpr std::array<std::array<int32_t, 2>, 3> kSizes{{{640, 480}, {800, 600}, {1024, 768}}};
  std::vector<DisplayMode> modes;
  for (const auto& size : kSizes) {
    for (int32_t depth : {16, 24, 32}) modes.push_back({size[0], size[1], depth, refresh});
  }
  if (haveDesktop) {
    const DisplayMode own{desktop.w, desktop.h, BitDepthOf(desktop.format), refresh};
    // Equality compares all four fields: a 1024x768 desktop at 32 bits is in the list already and
    // is not added twice, while one at 1920x1080 is appended last.
    if (std::find(modes.begin(), modes.end(), own) == modes.end()) modes.push_back(own);
  }
  return modes;
}

}  // namespace kwz::platform
