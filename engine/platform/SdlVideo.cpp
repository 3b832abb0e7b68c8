#include "platform/SdlVideo.h"

#include <SDL.h>

namespace kwz::platform {

SdlVideo::SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlVideo::~SdlVideo() {
  if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace kwz::platform
