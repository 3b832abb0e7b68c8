#include "platform/SdlSubsystem.h"

#include <SDL.h>

#include <utility>

namespace kwz::platform {

int StartSdlSubsystems(uint32_t flags) {
  // Read when the event subsystem starts, which every other subsystem starts with it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(flags);
}

SdlSubsystem::SdlSubsystem(uint32_t flags) {
  if (flags != 0 && StartSdlSubsystems(flags) == 0) flags_ = flags;
}

SdlSubsystem::SdlSubsystem(SdlSubsystem&& other) noexcept : flags_(std::exchange(other.flags_, 0)) {}

SdlSubsystem& SdlSubsystem::operator=(SdlSubsystem&& other) noexcept {
  if (this != &other) {
    Release();
    flags_ = std::exchange(other.flags_, 0);
  }
  return *this;
}

void SdlSubsystem::Release() {
  if (flags_ != 0) SDL_QuitSubSystem(std::exchange(flags_, 0));
}

}  // namespace kwz::platform
