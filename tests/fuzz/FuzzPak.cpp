// Pak archives: any bytes decode to entries inside the archive with plain names, or fail.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FileNames.h"
#include "core/PakFormat.h"

using namespace kwz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<pak::Entry> entries;
  if (pak::Decode(bytes, "pw", "XYZ", entries) != pak::Status::Ok) return 0;

  std::vector<pak::SourceFile> files;
  for (const auto& e : entries) {
    if (!IsPlainFileName(e.name) || e.length == 0 || e.offset + e.length > size) std::abort();
    files.push_back({e.name, bytes.substr(e.offset, e.length)});
  }
  // What was read packs again and reads back the same.
  std::string again = pak::Build(files, "pw", "XYZ", false);
  std::vector<pak::Entry> second;
  if (pak::Decode(again, "pw", "XYZ", second) != pak::Status::Ok || second.size() != entries.size()) std::abort();
  for (size_t i = 0; i < second.size(); ++i) {
    if (second[i].name != files[i].name || again.compare(second[i].offset, second[i].length, files[i].data) != 0) {
      std::abort();
    }
  }
  return 0;
}
