// The generated sound effects (RIFF WAV, 16-bit PCM, 44.1 kHz) and tunes (MP3 frames
// from start to end, loops of a minute or more).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Media.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

uint32_t Le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

const char* const kEffects[] = {"buttonclick.wav", "pause.wav", "shoot.wav", "fireball.wav",
                               "burn.wav",        "bonus.wav", "penalty.wav"};

TEST(MediaSounds, EffectsAreValidPcmWaves) {
  TempDir dir;
  media::WriteSounds(dir.path());
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const std::string w = ReadFile(dir / name);
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(Le(w, 4, 4), w.size() - 8);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(w, 16, 4), 16u);
    EXPECT_EQ(Le(w, 20, 2), 1u) << "PCM";
    const uint32_t channels = Le(w, 22, 2);
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_EQ(Le(w, 24, 4), 44100u);
    EXPECT_EQ(Le(w, 34, 2), 16u);
    EXPECT_EQ(Le(w, 32, 2), channels * 2);
    EXPECT_EQ(Le(w, 28, 4), 44100u * channels * 2);
    EXPECT_EQ(w.substr(36, 4), "data");
    const uint32_t bytes = Le(w, 40, 4);
    EXPECT_EQ(bytes, w.size() - 44);
    // Audible, not clipped flat, and short enough for an effect.
    int peak = 0, pinned = 0;
    for (size_t i = 44; i + 1 < w.size(); i += 2) {
      const int v = static_cast<int16_t>(Le(w, i, 2));
      peak = std::max(peak, std::abs(v));
      pinned += std::abs(v) >= 32767;
    }
    EXPECT_GT(peak, 8000);
    EXPECT_EQ(pinned, 0);
    const double seconds = bytes / (44100.0 * 2 * channels);
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 2.0);
  }
}

// The RMS level of a WAV's samples (all channels), in dB relative to full scale.
double RmsDb(const std::string& w) {
  double squares = 0;
  size_t n = 0;
  for (size_t i = 44; i + 1 < w.size(); i += 2, ++n) {
    const double v = static_cast<int16_t>(Le(w, i, 2)) / 32768.0;
    squares += v * v;
  }
  return n ? 10 * std::log10(squares / n + 1e-20) : -400;
}

TEST(MediaSounds, EveryEffectIsWithinThreeDecibelsOfTheMedianLevel) {
  TempDir dir;
  media::WriteSounds(dir.path());
  std::vector<double> levels;
  for (const char* name : kEffects) levels.push_back(RmsDb(ReadFile(dir / name)));
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_NEAR(levels[i], median, 3.0) << kEffects[i] << " at " << levels[i] << " dBFS RMS";
  }
  // Loud enough to hear over the music: the median sits within a few dB of -17 dBFS.
  EXPECT_GT(median, -20.0);
}

// Walks the MPEG audio frames of a file; returns the playing time in seconds, or -1 when
// a frame header is broken or the frames do not run exactly to the end.
double Mp3Seconds(const std::string& m) {
  static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  size_t at = 0;
  if (m.compare(0, 3, "ID3") == 0 && m.size() > 10) {
    at = 10 + ((m[6] & 0x7f) << 21 | (m[7] & 0x7f) << 14 | (m[8] & 0x7f) << 7 | (m[9] & 0x7f));
  }
  long frames = 0;
  while (at + 4 <= m.size()) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(m[at + i]); };
    if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) return -1;  // MPEG-1 Layer III sync
    const int bitrate = kBitrates[b(2) >> 4];
    if (bitrate == 0 || ((b(2) >> 2) & 3) != 0) return -1;  // 44.1 kHz only
    at += 144 * bitrate * 1000 / 44100 + ((b(2) >> 1) & 1);
    ++frames;
  }
  return at == m.size() ? frames * 1152 / 44100.0 : -1;
}

TEST(MediaSounds, TunesAreWholeMp3sOfTheirLengths) {
  TempDir dir;
  media::WriteMusic(dir.path());
  struct Tune {
    const char* name;
    double minSeconds, maxSeconds;
  };
  for (const Tune& t : {Tune{"puzzle1.mp3", 60, 180}, Tune{"puzzle2.mp3", 60, 180}, Tune{"puzzle3.mp3", 60, 180},
                        Tune{"puzzlel.mp3", 4, 30}, Tune{"puzzlew.mp3", 2, 15}}) {
    SCOPED_TRACE(t.name);
    const double seconds = Mp3Seconds(ReadFile(dir / t.name));
    EXPECT_GE(seconds, t.minSeconds);
    EXPECT_LE(seconds, t.maxSeconds);
  }
}

}  // namespace
}  // namespace kwz::test
