#pragma once
// Inside the platform layer only: the raw SDL events, for the platform services that
// keep state from them (input, window).
#include <SDL.h>

#include <functional>

#include "platform/Events.h"

namespace kwz::platform {

[[nodiscard]] ListenerToken AddSdlListener(std::function<void(const SDL_Event&)> listener);

// Takes the close requests on their way to the window into the kept close (Events.h):
// called before the window is closed or SDL may make it anew under the hood, either of
// which loses them. To the player the window that replaces it is the same window.
void KeepCloseRequests(SDL_Window* window);
// Keeps a close request that SDL never turned into an event (see XCloseWatch.h).
void KeepClose();

}  // namespace kwz::platform
