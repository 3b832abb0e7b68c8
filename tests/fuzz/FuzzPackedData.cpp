// The data half of packed files: a valid index of three files over any data file. The
// unpack writes each file's exact bytes, or fails when the data file is short, and
// either way leaves nothing behind once cleaned up.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFileSupport.h"
#include <kwz210/Lib.h>
#include "core/CoreState.h"
#include "core/PackedFiles.h"
#include "core/Services.h"

using namespace kwz;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder folder;
  static const auto lib = detail::MakeService<Lib>();
  if (size < 3) return 0;
  // The first three bytes give the files' sizes, the rest is the data file. A size may
  // reach past the data: then the index claims more than the data file holds.
  std::vector<packfile::Entry> entries;
  int64_t offset = 0;
  for (size_t i = 0; i < 3; ++i) {
    packfile::Entry e;
    e.name = std::string(1, static_cast<char>('a' + i)) + ".bin";
    e.size = data[i];
    e.offset = offset;
    offset += e.size;
    entries.push_back(e);
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  State().MediaPath = folder.str();
  folder.Put("pack.idx", packfile::FormatIndex(entries));
  folder.Put(packfile::DataFileName("pack.idx"), bytes);

  const bool whole = offset <= static_cast<int64_t>(bytes.size());
  Check(lib->FileUnPack("pack.idx") == whole);
  if (whole) {
    Check(State().TempFileList.size() == 3);
    for (const auto& e : entries) {
      Check(fuzz::ReadAll(folder.str() + e.name) ==
            bytes.substr(static_cast<size_t>(e.offset), static_cast<size_t>(e.size)));
    }
  }
  lib->FilePackCleanUp();
  // Clean-up leaves files of fewer than 2 bytes, which count as absent; nothing else stays.
  for (const std::string& name : fuzz::FolderNames(folder.str())) {
    if (name == "pack.idx" || name == "pack.idy") continue;
    Check(name.size() == 5 && name.ends_with(".bin") && name[0] >= 'a' && name[0] <= 'c' &&
          data[name[0] - 'a'] < 2);
    std::filesystem::remove(folder.str() + name);
  }
  return 0;
}
