#include "platform/SdlSubsystem.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace kwz::platform {

namespace {

struct Hint {
  const char* name;
  const char* value;
};

// Everything the engine tells SDL, told before any subsystem starts. SDL's list of hints
// is not guarded: an audio device's thread reads it as it starts, so nothing may be set
// once a device may be playing, and a hint that already says its value is not set again
// (a set writes the list even when the value stays).
constexpr Hint EngineHints[] = {
    // Read when the event subsystem starts, which every other subsystem starts with it.
    {SDL_HINT_NO_SIGNAL_HANDLERS, "1"},
    // Pads are read whether or not the window has the focus, like the keyboard.
    {SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"},
    // A render driver forced by hint turns SDL's batching off unless asked for.
    {SDL_HINT_RENDER_BATCHING, "1"},
};

}  // namespace

int StartSdlSubsystems(uint32_t flags) {
  for (const Hint& hint : EngineHints) {
    const char* now = SDL_GetHint(hint.name);
    // One the environment sets otherwise stays as it says (SDL keeps it, and writes nothing).
    if (now == nullptr || std::strcmp(now, hint.value) != 0) SDL_SetHint(hint.name, hint.value);
  }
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
