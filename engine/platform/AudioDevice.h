#pragma once
// Inside the platform layer only: one opened SDL audio device with the audio subsystem
// it holds. Closing waits for a running callback, so whatever the callback reads may go
// once the device has.
#include <cstdint>
#include <string>

#include "platform/SdlSubsystem.h"

namespace kwz::platform {

class AudioDevice {
 public:
  using Callback = void (*)(void* user, uint8_t* stream, int bytes);

  AudioDevice() = default;
  // Opens the default device for float stereo at rate (SDL converts if the device wants
  // another format) and starts it pulling; an empty device and the reason when it cannot.
  static AudioDevice Open(int32_t rate, Callback callback, void* user, std::string& error);
  ~AudioDevice() { Close(); }
  AudioDevice(AudioDevice&& other) noexcept;
  AudioDevice& operator=(AudioDevice&& other) noexcept;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  explicit operator bool() const { return id_ != 0; }
  void Close();

 private:
  AudioDevice(SdlSubsystem audio, uint32_t id) : audio_(std::move(audio)), id_(id) {}
  SdlSubsystem audio_;
  uint32_t id_ = 0;  // SDL_AudioDeviceID; 0 is none
};

}  // namespace kwz::platform
