#pragma once
// The inner loop shared by sound voices and the music stream: linear-interpolated
// resampling of float frames onto stereo output, with a gain per output channel.
// Positions are 32.32 fixed-point frame indexes, so the pitch of a voice never drifts.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kwz::platform {

inline constexpr int FixedShift = 32;
inline constexpr uint64_t FixedOne = uint64_t{1} << FixedShift;

// The step for playing `rate` frames per second onto `outputRate` frames per second.
inline uint64_t FixedStep(double rate, int32_t outputRate) {
  return static_cast<uint64_t>(rate / outputRate * static_cast<double>(FixedOne) + 0.5);
}

// How many output frames can be made from `available` source frames, starting at pos,
// when each one reads frame i and i + 1 (at most `wanted`).
inline int32_t FramesBeforeEdge(uint64_t pos, uint64_t step, int64_t available, int32_t wanted) {
  if (available < 2) return 0;
  const uint64_t edge = static_cast<uint64_t>(available - 1) << FixedShift;
  if (pos >= edge || step == 0) return pos >= edge ? 0 : wanted;
  const uint64_t n = (edge - pos - 1) / step + 1;
  return n < static_cast<uint64_t>(wanted) ? static_cast<int32_t>(n) : wanted;
}

// Adds `count` frames to out (interleaved stereo) and returns the advanced position.
// The caller guarantees that every frame read (index and index + 1) lies in src.
template <int Channels>
inline uint64_t MixLinear(const float* src, uint64_t pos, uint64_t step, float* out, int32_t count,
                          float gainLeft, float gainRight) {
  constexpr float FracScale = 1.0f / static_cast<float>(FixedOne);
  for (int32_t i = 0; i < count; ++i) {
    const float* a = src + static_cast<int64_t>(pos >> FixedShift) * Channels;
    const float t = static_cast<float>(pos & (FixedOne - 1)) * FracScale;
    if constexpr (Channels == 1) {
      const float s = a[0] + (a[1] - a[0]) * t;
      out[0] += s * gainLeft;
      out[1] += s * gainRight;
    } else {
      out[0] += (a[0] + (a[2] - a[0]) * t) * gainLeft;
      out[1] += (a[1] + (a[3] - a[1]) * t) * gainRight;
    }
    out += 2;
    pos += step;
  }
  return pos;
}

// The largest sample magnitude the kernel is given: far above full scale (the output is
// held to -1..1 anyway), far enough below the float limit that no sum or difference of
// samples overflows.
inline constexpr float MaxSampleMagnitude = 64.0f;

// Makes float samples from a file safe to mix where they are read, so the kernel needs no
// check of its own: NaN and infinities become silence, and huge values are held to
// MaxSampleMagnitude (a difference of two such could otherwise overflow into NaN).
inline void SilenceNonFinite(float* samples, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const float v = samples[i];
    samples[i] = !std::isfinite(v)           ? 0.0f
                 : v > MaxSampleMagnitude    ? MaxSampleMagnitude
                 : v < -MaxSampleMagnitude   ? -MaxSampleMagnitude
                                             : v;
  }
}

// Gain for hundredths of a decibel; -10000 (and below) is silence.
float GainFromHundredthsDb(int32_t level);

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// A level in hundredths of a decibel and a pan (-10000..10000) as channel gains: the pan
// attenuates the side away from it by its own amount.
StereoGain GainsFor(int32_t level, int32_t pan);

}  // namespace kwz::platform
