// Packs a staging folder into one pak archive with the engine's own writer, through a
// temporary name so that a failed run never leaves half an archive in place.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Media.h"

#include <kwz210/Pak.h>
#include "core/Services.h"

namespace media {

void PackFolder(const fs::path& folder, const fs::path& archive, const std::string& password,
                const std::string& keyString) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("nothing to pack in " + folder.string());
  const fs::path temp = archive.string() + ".part";
  fs::remove(temp);
  auto pak = kwz::detail::MakeService<kwz::Pak>();
  if (!pak->Pack(files, temp.string(), password, keyString, false)) {
    fs::remove(temp);
    throw std::runtime_error("the pak writer failed on " + archive.string());
  }
  fs::rename(temp, archive);
}

}  // namespace media
