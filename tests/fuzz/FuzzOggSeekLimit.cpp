// An Ogg file's pages walked for the parts FFmpeg's reader plays and where a seek may land:
// any bytes give parts in order within the file, each ending before the next begins and
// claiming no more sound than its bytes can hold, and a granule position to land before
// only for a part (the file's, for one stream); and the walk reads only within the file,
// each byte once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FuzzFileSupport.h"
#include "platform/OggLinks.h"

using namespace kwz;
using fuzz::Check;

namespace {

// The most samples a byte of a part can give: an Opus packet of one byte says at most
// 120 ms at 48 kHz, a Vorbis packet half its longest block.
constexpr int64_t SamplesPerByte = 5760;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto total = static_cast<int64_t>(size);
  int64_t read = 0;
  const platform::ByteReader reader = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    Check(offset >= 0 && count >= 0 && offset + count <= total);
    read += count;
    std::memcpy(into, data + offset, static_cast<size_t>(count));
    return count;
  };
  const platform::OggLayout layout = platform::WalkOggPages(reader, total);
  Check(read <= total);
  if (layout.seekLimit) Check(layout.parts.size() == 1 && layout.seekLimit == layout.parts[0].seekLimit);
  int64_t after = -1;
  for (size_t i = 0; i < layout.parts.size(); ++i) {
    const platform::OggPart& part = layout.parts[i];
    const int64_t end = i + 1 < layout.parts.size() ? layout.parts[i + 1].offset : total;
    Check(part.offset > after && part.offset < total && part.rate > 0);
    Check(part.end > part.offset && part.end <= end);
    Check(part.samples >= 0 && part.samples <= SamplesPerByte * (part.end - part.offset));
    if (part.seekLimit) Check(*part.seekLimit >= 0);
    after = part.offset;
  }
  return 0;
}
