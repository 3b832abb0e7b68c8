#pragma once
// The engine's own software mixer on one SDL audio device. Sound effects are static
// buffers of PCM played by voices (a byte position, play once or loop, volume in
// hundredths of a decibel, pan, frequency); a voice's duplicate shares its PCM. Other
// sources (the music stream) are pulled through MixSource. Tests pull mixed frames with
// Mix() and need no device.
//
// Threads: the SDL audio thread runs Mix(); the engine thread changes voices. One mutex
// guards every voice, held only for a few arithmetic steps on the engine side and for
// one period's mixing of the voices on the audio side; the sources are pulled after,
// under a mutex of their own, so that a source's decoding never holds up a voice's call.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/WavFile.h"

namespace kwz::platform {

struct MixerCore;
struct VoiceState;

// A source the mixer pulls after the voices, on the audio thread with the sources' lock
// held (not the voices'). It must not call back into the mixer.
class MixSource {
 public:
  virtual ~MixSource() = default;
  // Adds frames of interleaved stereo at outputRate to out.
  virtual void MixInto(float* out, int32_t frames, int32_t outputRate) = 0;
};

// Keeps a MixSource registered for as long as it lives.
class SourceHandle {
 public:
  SourceHandle() = default;
  SourceHandle(std::weak_ptr<MixerCore> core, MixSource* source) : core_(std::move(core)), source_(source) {}
  ~SourceHandle();
  SourceHandle(SourceHandle&& other) noexcept;
  SourceHandle& operator=(SourceHandle&& other) noexcept;
  SourceHandle(const SourceHandle&) = delete;
  SourceHandle& operator=(const SourceHandle&) = delete;
  void Reset();

 private:
  std::weak_ptr<MixerCore> core_;
  MixSource* source_ = nullptr;
};

// One sound buffer: its PCM (shared with its duplicates), its parameters and play state.
class SoundVoice {
 public:
  SoundVoice(std::shared_ptr<MixerCore> core, std::shared_ptr<const PcmSound> pcm);
  ~SoundVoice();
  SoundVoice(const SoundVoice&) = delete;
  SoundVoice& operator=(const SoundVoice&) = delete;

  // Starts from the current position; a playing voice keeps playing with the new mode.
  void Play(bool loop);
  // Stops where it is (the position stays).
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // The play position in bytes of the file's format (whole frames).
  int32_t Position() const;
  // False (and nothing changes) when bytes is negative or not inside the sound.
  bool SetPosition(int32_t bytes);

  // Hundredths of a decibel, clamped to -10000..0 (-10000 is silence).
  void SetVolume(int32_t level);
  int32_t Volume() const;
  // -10000 (left only) .. 0 (centre) .. 10000 (right only): the other side is attenuated.
  void SetPan(int32_t pan);
  int32_t Pan() const;
  // Hz clamped to 100..100000; 0 returns to the file's own rate.
  void SetFrequency(int32_t hz);
  // The rate in force (the file's own after SetFrequency(0)).
  int32_t Frequency() const;

  // A new voice on the same PCM, with this voice's volume, pan and frequency, stopped at 0.
  std::shared_ptr<SoundVoice> Duplicate() const;

  const PcmSound& Pcm() const;
  bool SharesPcmWith(const SoundVoice& other) const;

 private:
  std::shared_ptr<MixerCore> core_;
  std::shared_ptr<VoiceState> state_;
};

class Mixer {
 public:
  static constexpr int32_t DefaultRate = 44100;
  // A mixer without a device: nothing is heard; Mix() pulls the output.
  explicit Mixer(int32_t outputRate = DefaultRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default SDL audio device (float stereo at the mixer's rate; SDL converts
  // if the device wants another format) and starts it pulling. False with a reason.
  bool OpenDevice(std::string& error);
  bool HasDevice() const { return static_cast<bool>(device_); }
  int32_t OutputRate() const;

  std::shared_ptr<SoundVoice> CreateVoice(std::shared_ptr<const PcmSound> pcm);
  [[nodiscard]] SourceHandle AddSource(MixSource* source);

  // Holds the whole output: voices and sources stand still and silence is produced.
  void PauseAll();
  void ResumeAll();
  bool Paused() const;

  // Fills out with frames of interleaved stereo float (2 * frames values).
  void Mix(float* out, int32_t frames);
  int32_t PlayingVoices() const;

 private:
  std::shared_ptr<MixerCore> core_;
  AudioDevice device_;  // after the core: closed before the core can go
};

}  // namespace kwz::platform
