// Compressed files: any bytes give exactly the length field's data, or an error.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <kwz210/Error.h>
#include "core/Compression.h"

using namespace kwz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string out;
  try {
    out = zfile::Uncompress(file);
  } catch (const Error&) {
    return 0;
  }
  int32_t length = 0;
  std::memcpy(&length, data, 4);
  if (static_cast<int64_t>(out.size()) != length) std::abort();
  if (zfile::Uncompress(zfile::Compress(out)) != out) std::abort();
  return 0;
}
