#include "platform/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kwz::platform {

ScratchFolder::ScratchFolder() {
  // mkdtemp makes the folder only if its name is new, readable by this user alone.
  std::string pattern = (std::filesystem::temp_directory_path() / "kwz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kwz::platform
