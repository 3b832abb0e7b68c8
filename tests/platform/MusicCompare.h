#pragma once
// What the music tests compare the mixer's output with: a file as FFmpeg decodes it from
// its start, played as the mixer plays the music.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/MixKernel.h"
#include "platform/MusicRate.h"
#include "support/EncodeMedia.h"

namespace kwz::platform {

// A decoded file played onto the mixer's output as the mixer plays the music: from its
// frame `from`, linearly interpolated to the output rate, each channel at full gain.
inline std::vector<float> AsTheMixerPlays(const test::DecodedAudio& audio, int64_t from, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
  const uint64_t step = FixedStep(audio.rate, Rate);
  const uint64_t pos = static_cast<uint64_t>(from) << FixedShift;
  if (audio.channels == 1) {
    MixLinear<1>(audio.samples.data(), pos, step, out.data(), frames, 1.0f, 1.0f);
  } else {
    MixLinear<2>(audio.samples.data(), pos, step, out.data(), frames, 1.0f, 1.0f);
  }
  return out;
}

// The output frames where two captures differ by more than the tolerance, and the first.
struct Difference {
  int frames = 0;
  int first = -1;
  float largest = 0;
};

inline Difference Compare(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
  Difference d;
  for (size_t i = 0; i < std::min(a.size(), b.size()); i += 2) {
    const float worst = std::max(std::fabs(a[i] - b[i]), std::fabs(a[i + 1] - b[i + 1]));
    d.largest = std::max(d.largest, worst);
    if (worst <= tolerance) continue;
    if (d.first < 0) d.first = static_cast<int>(i / 2);
    ++d.frames;
  }
  return d;
}

}  // namespace kwz::platform
