#pragma once
// A folder of the engine's own under the system's temporary folder (TMPDIR), for files
// that live only while one call runs. It is removed, with whatever it holds, when the
// object goes, so an error on the way never leaves a file behind.
#include <filesystem>

namespace kwz::platform {

class ScratchFolder {
 public:
  // Throws std::filesystem::filesystem_error when no folder can be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kwz::platform
