#pragma once
// Inside the platform layer only: one hold on SDL subsystems (SDL counts the holders),
// given back when it goes.
#include <cstdint>

namespace kwz::platform {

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
