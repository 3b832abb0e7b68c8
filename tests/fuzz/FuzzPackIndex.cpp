// Pack indexes: the first 4 bytes give the data file's size, the rest is the index. Any
// index gives entries with plain names inside the data file, or an error.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <kwz210/Error.h>
#include "core/FileNames.h"
#include "core/PackedFiles.h"

using namespace kwz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t dataSize = 0;
  std::memcpy(&dataSize, data, 4);
  const std::string_view index(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::vector<packfile::Entry> entries;
  try {
    entries = packfile::ParseIndex(index, dataSize);
  } catch (const Error&) {
    return 0;
  }
  int64_t offset = 0;
  bool writable = true;
  for (const auto& e : entries) {
    if (!IsPlainFileName(e.name) || e.size < 0 || e.offset != offset) std::abort();
    offset += e.size;
    // A quoted name may hold what the index writer cannot keep: commas, outer blanks.
    writable = writable && e.name.find(',') == std::string::npos && e.name.front() != '"' &&
               e.name.front() != ' ' && e.name.back() != ' ' && e.name.front() != '\t' && e.name.back() != '\t';
  }
  if (offset > static_cast<int64_t>(dataSize)) std::abort();
  if (writable) {
    const auto again = packfile::ParseIndex(packfile::FormatIndex(entries), dataSize);
    if (again.size() != entries.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i) {
      if (again[i].name != entries[i].name || again[i].size != entries[i].size) std::abort();
    }
  }
  return 0;
}
