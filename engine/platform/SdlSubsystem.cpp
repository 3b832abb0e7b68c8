#include "platform/SdlSubsystem.h"

#include <SDL.h>

#include <utility>

namespace kwz::platform {

SdlSubsystem::SdlSubsystem(uint32_t flags) {
  if (flags != 0 && SDL_InitSubSystem(flags) == 0) flags_ = flags;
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
