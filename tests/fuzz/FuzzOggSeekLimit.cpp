// An Ogg file's page headers walked for where a seek may land and for a chain's parts: any
// bytes give a granule position or none, parts in order or none, and each walk reads only
// within the file, each byte about once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FuzzFileSupport.h"
#include "platform/OggLinks.h"

using namespace kwz;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto total = static_cast<int64_t>(size);
  int64_t read = 0;
  const platform::ByteReader reader = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    Check(offset >= 0 && count >= 0 && offset + count <= total);
    read += count;
    std::memcpy(into, data + offset, static_cast<size_t>(count));
    return count;
  };
  const auto limit = platform::OggSeekLimit(reader, total);
  // A window of 64 kB is loaded again at most where a page or its header crosses its end.
  Check(read <= 2 * total + (int64_t{1} << 16));
  if (limit) Check(*limit >= 0);
  // The walk for a chain's parts: the same, and each part within the file, after the last.
  read = 0;
  if (const auto parts = platform::OggChainParts(reader, total)) {
    int64_t after = -1;
    for (const platform::OggPart& part : *parts) {
      Check(part.offset > after && part.offset < total && part.rate > 0 && part.samples >= 0);
      after = part.offset;
    }
  }
  Check(read <= 2 * total + (int64_t{1} << 16));
  return 0;
}
