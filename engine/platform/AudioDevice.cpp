/*
 * Opens the default audio output through SDL and owns both the device and its hold on the audio
 * subsystem, passing the two on together when moved.
 */
#include "platform/AudioDevice.h"

#include <SDL.h>

#include <utility>

namespace kwz::platform {

AudioDevice AudioDevice::Open(int32_t rate, Callback callback, void* user, std::string& error) {
  SdlSubsystem audio(SDL_INIT_AUDIO);
  if (!audio) {
    error = SDL_GetError();
    return {};
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = user;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    return {};
  }
  // SDL opens a device paused; the callback starts being called from here on.
  SDL_PauseAudioDevice(id, 0);
  return AudioDevice(std::move(audio), id);
}

AudioDevice::AudioDevice(AudioDevice&& other) noexcept
    : audio_(std::move(other.audio_)), id_(std::exchange(other.id_, 0)) {}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
  if (this != &other) {
    Close();
    audio_ = std::move(other.audio_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void AudioDevice::Close() {
  // The device must go before the subsystem it runs on. Zeroing the id makes a second Close, such
  // as the destructor's, skip it.
  if (id_ != 0) SDL_CloseAudioDevice(std::exchange(id_, 0));
  audio_.Release();
}

}  // namespace kwz::platform
