// Packs a staging folder into one pak archive with the engine's own writer, through a
// temporary name so that a failed run never leaves half an archive in place.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Media.h"

#include <kwz210/ClassFactory.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Pak.h>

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
  // The engine's own pak writer, reached as any program reaches it: through the root.
  // Its log goes beside the staged folders, never into one that is packed.
  auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  engine->Path(folder.parent_path().string());
  engine->Initialize();
  engine->LogState(false);
  auto pak = engine->Pak();
  if (!pak->Pack(files, temp.string(), password, keyString, false)) {
    fs::remove(temp);
    throw std::runtime_error("the pak writer failed on " + archive.string());
  }
  fs::rename(temp, archive);
}

}  // namespace media
