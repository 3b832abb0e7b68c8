#pragma once
// Sound effects in 64 slots, each a buffer loaded from a WAV file, and a ring of
// duplicates that lets one sound play several times at once.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Sound {
 public:
  explicit Sound(ServiceKey) {}

  // Loads slots 1..Total from "s1.wav", "s2.wav", ... in the media folder.
  bool LoadBatch(int32_t Total);
  bool Load(int32_t Index, const std::string& FileNameOnly);
  // An empty ring of HowManyBuffers copies (1..65536).
  void MSI_Init(int32_t HowManyBuffers = 10);
  // Plays slot Index once more through the ring's next copy, cutting the oldest.
  void MSI_Play(int32_t Index);
  void ResumeSound();
  void PauseSound();
  // The play position in bytes of the sound's own format.
  int32_t Position(int32_t Index);
  void Position(int32_t Index, int32_t value);
  void StopSound(int32_t Index);
  void StopAll();
  void Play(int32_t Index, bool Repeat = false, int32_t PositionInWav = 0);
  // 0..100: 100 is full volume, each step below is one decibel less, 0 is silence.
  void Volume(int32_t Index, int32_t value);
  int32_t Volume(int32_t Index);
  // Playback rate in Hz, 100..100000.
  void Frequency(int32_t Index, int32_t value);
  int32_t Frequency(int32_t Index);
  // Back to the file's own rate.
  void FrequencyReset(int32_t Index);
  // 0 full left, 50 centre, 100 full right.
  int32_t Pan(int32_t Index);
  bool Mute();
  void Mute(bool value);
  void Pan(int32_t Index, int32_t value);
};

}  // namespace kwz
