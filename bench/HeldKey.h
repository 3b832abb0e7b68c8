#pragma once
// Holds a key down the way a player does: the window system's key-down event, which the
// engine's input devices take in at the next Scene.Begin. No key-up follows.
#include <SDL.h>

namespace kwz::bench {

// False when SDL's event queue refused the event.
inline bool PushKeyDown(SDL_Scancode key) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = key;
  return SDL_PushEvent(&down) == 1;
}

}  // namespace kwz::bench
