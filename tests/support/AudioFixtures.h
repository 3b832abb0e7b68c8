#pragma once
// Small sounds made by the tests themselves: RIFF WAV files from sample values, and
// the mixed output pulled from a mixer.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Mixer.h"
#include "support/TestSupport.h"

namespace kwz::test {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV file around sample bytes: the format tag (1 integer PCM, 3 IEEE float) and shape.
inline std::string WavAround(const std::string& data, int tag, int channels, int bits, int rate) {
  const int block = channels * bits / 8;
  std::string out = "RIFF";
  PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, static_cast<uint32_t>(tag), 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * block), 4);
  PutLe(out, static_cast<uint32_t>(block), 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  out += "data";
  PutLe(out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// A PCM WAV file. samples are -1..1, interleaved by channel; 8-bit files store them
// unsigned, 16-bit files signed.
inline std::string MakeWav(int channels, int bits, int rate, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    if (bits == 8) {
      PutLe(data, static_cast<uint32_t>(std::lround(s * 127.0f) + 128), 1);
    } else {
      PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))), 2);
    }
  }
  return WavAround(data, 1, channels, bits, rate);
}

// A 32-bit IEEE float WAV file; samples are stored as they are, NaN and infinities too.
inline std::string MakeFloatWav(int channels, int rate, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    PutLe(data, bits, 4);
  }
  return WavAround(data, 3, channels, 32, rate);
}

// frames of one constant value on every channel.
inline std::vector<float> Constant(int channels, int frames, float value) {
  return std::vector<float>(static_cast<size_t>(channels) * frames, value);
}

// A mono tone of the given frequency.
inline std::vector<float> Sine(int rate, double seconds, double hz, float amplitude) {
  std::vector<float> out(static_cast<size_t>(std::lround(rate * seconds)));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
  }
  return out;
}

// Pulls frames of interleaved stereo from a mixer.
inline std::vector<float> Pull(platform::Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

// The number of output frames in which either channel is not silent.
inline int SoundingFrames(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    if (stereo[i] != 0.0f || stereo[i + 1] != 0.0f) ++n;
  }
  return n;
}

// The output frames in which either channel is not silent, in order: the sound a stream
// played, less the silence of the periods it spent reading.
inline std::vector<float> SoundingOnly(const std::vector<float>& stereo) {
  std::vector<float> out;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    if (stereo[i] != 0.0f || stereo[i + 1] != 0.0f) out.insert(out.end(), {stereo[i], stereo[i + 1]});
  }
  return out;
}

// Sign changes in a window of the left channel: twice the tone's frequency per second.
inline int ZeroCrossings(const std::vector<float>& stereo, int64_t from, int64_t frames) {
  int n = 0;
  for (int64_t f = from + 1; f < from + frames; ++f) n += (stereo[2 * f - 2] < 0) != (stereo[2 * f] < 0);
  return n;
}

// Level of a sample against a reference, in hundredths of a decibel.
inline double HundredthsDb(double value, double reference) { return 2000.0 * std::log10(value / reference); }

// True when a line of the log file ends with the text (lines begin with date and time).
inline bool LogHasLine(const std::filesystem::path& log, const std::string& text) {
  const auto lines = ReadLines(log);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
}

}  // namespace kwz::test
