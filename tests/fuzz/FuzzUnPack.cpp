// Pak.UnPack on disk, plain and Secure: the first byte picks Secure and ThisFileOnly, the
// rest is the archive (password "pw", key "XYZ"). Whatever the archive holds, every file
// written lies in the media folder under a plain name, a success lists what it wrote,
// and clean-up leaves the folder as it was.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzFileSupport.h"
#include <kwz210/Pak.h>
#include "core/CoreState.h"
#include "core/FileNames.h"
#include "core/Services.h"

using namespace kwz;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder folder;
  static const auto pak = detail::MakeService<Pak>();
  if (size < 1) return 0;
  const bool secure = (data[0] & 1) != 0;
  const std::string only = (data[0] & 2) != 0 ? "B.PNG" : "";
  CoreState& s = State();
  s.MediaPath = folder.str();
  s.TempFileList.clear();
  folder.Put("in.pak", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  if (pak->UnPack("in.pak", "pw", "XYZ", secure, only)) {
    for (const std::string& path : s.TempFileList) {
      const std::filesystem::path written(path);
      Check(written.parent_path().string() + "/" == folder.str());
      Check(IsPlainFileName(written.filename().string()));
      Check(std::filesystem::is_regular_file(written));
    }
  }
  pak->CleanUp();
  // What is left: the archive (unless an entry replaced it) and entries of fewer than 2
  // bytes, which count as absent; never the unscrambled copy or a temporary file.
  for (const std::string& name : fuzz::FolderNames(folder.str())) {
    const std::string path = folder.str() + name;
    if (name != "in.pak") Check(std::filesystem::file_size(path) < 2);
    std::filesystem::remove(path);
  }
  return 0;
}
