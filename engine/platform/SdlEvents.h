#pragma once
// Inside the platform layer only: the raw SDL events, for the platform services that
// keep state from them (input, window).
#include <SDL.h>

#include <functional>

#include "platform/Events.h"

namespace kwz::platform {

[[nodiscard]] ListenerToken AddSdlListener(std::function<void(const SDL_Event&)> listener);

}  // namespace kwz::platform
