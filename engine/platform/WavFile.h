#pragma once
// RIFF WAV files of uncompressed PCM (8-bit unsigned or 16-bit signed, mono or stereo,
// any rate), read into float samples for the mixer. The reader bounds every chunk by the
// bytes that are really there and refuses anything it cannot play exactly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwz::platform {

struct PcmSound {
  int32_t channels = 0;       // 1 or 2
  int32_t bitsPerSample = 0;  // 8 or 16
  int32_t sampleRate = 0;     // frames per second of the file
  int32_t blockAlign = 0;     // bytes per frame in the file
  int64_t frames = 0;
  // Samples as floats in -1..1, interleaved by channel, frames * channels of them.
  std::vector<float> samples;

  int64_t Bytes() const { return frames * blockAlign; }
};

// The largest WAV file read (sound effects are short; this keeps a hostile size harmless).
inline constexpr int64_t MaxWavFileBytes = 32 * 1024 * 1024;

// Parses a whole WAV file held in memory. On failure returns false with a reason.
bool ParseWav(std::string_view bytes, PcmSound& out, std::string& error);

// Reads and parses a WAV file; a missing file, a larger one or a bad one gives false.
bool LoadWav(std::string_view path, PcmSound& out, std::string& error);

}  // namespace kwz::platform
