#include "platform/Events.h"

#include <SDL.h>

namespace kwz::platform {

void PumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

}  // namespace kwz::platform
