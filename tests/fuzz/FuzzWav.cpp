// WAV files: any bytes give mono or stereo samples in -1..1 whose count the header's
// shape accounts for, or fail with a reason.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzFileSupport.h"
#include "platform/WavFile.h"

using namespace kwz;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::PcmSound pcm;
  std::string error;
  if (!platform::ParseWav(bytes, pcm, error)) {
    Check(!error.empty() && pcm.samples.empty());
    return 0;
  }
  Check(pcm.channels == 1 || pcm.channels == 2);
  Check(pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16);
  Check(pcm.frames >= 1 && pcm.Bytes() <= static_cast<int64_t>(size));
  Check(pcm.samples.size() == static_cast<size_t>(pcm.frames * pcm.channels));
  for (const float s : pcm.samples) Check(s >= -1.0f && s <= 1.0f);
  return 0;
}
