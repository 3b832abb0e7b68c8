#pragma once
// Inside the platform layer only: one hold on SDL subsystems (SDL counts the holders),
// given back when it goes.
#include <cstdint>

namespace kwz::platform {

// SDL_InitSubSystem as the engine starts SDL everywhere, every hint the engine gives SDL
// given first: among them, no SIGINT and SIGTERM handlers of SDL's own, which would turn
// those signals into a close request that a program with no handler never sees. The
// process's signals are the program's: one that sets none ends by the default action, one
// that sets its own keeps them. 0 on success.
int StartSdlSubsystems(uint32_t flags);

class SdlSubsystem {
 public:
  SdlSubsystem() = default;
  // Starts the subsystems (SDL_INIT_ flags); an empty hold when SDL cannot.
  explicit SdlSubsystem(uint32_t flags);
  ~SdlSubsystem() { Release(); }
  SdlSubsystem(SdlSubsystem&& other) noexcept;
  SdlSubsystem& operator=(SdlSubsystem&& other) noexcept;
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  explicit operator bool() const { return flags_ != 0; }
  uint32_t Flags() const { return flags_; }
  void Release();

 private:
  uint32_t flags_ = 0;
};

}  // namespace kwz::platform
