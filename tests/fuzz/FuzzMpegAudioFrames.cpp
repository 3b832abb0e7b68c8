// MPEG audio frame headers counted for a length: any bytes give a count no larger than
// the bytes can hold (a frame is 24 bytes at the least and 1,152 samples at 8 kHz at the
// most), or none.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FuzzFileSupport.h"
#include "platform/MpegAudioFrames.h"

using namespace kwz;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto total = static_cast<int64_t>(size);
  const platform::ByteReader read = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    Check(offset >= 0 && count >= 0);
    const int64_t n = std::clamp<int64_t>(total - offset, 0, count);
    if (n > 0) std::memcpy(into, data + offset, static_cast<size_t>(n));
    return n;
  };
  const auto found = platform::CountMpegAudioFrames(read, total);
  if (!found) return 0;
  Check(found->frames >= 1 && found->frames <= total / 24);
  Check(std::isfinite(found->seconds) && found->seconds > 0 &&
        found->seconds <= static_cast<double>(found->frames) * 1152 / 8000 + 1e-9);
  return 0;
}
