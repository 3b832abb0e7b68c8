#include "Media.h"

#include <map>

#include "TextCase.h"

namespace vantorel {

namespace {

struct MediaFolder {
  const char* Folder;
  const char* Archive;
  std::vector<std::string> Extensions;  // of the files deleted at the end
};

const MediaFolder& Folder(size_t i) {
  static const MediaFolder folders[] = {
      {"game/images", "vtgfx.pak", {".png", ".bmp"}},
      {"game/levels", "vtlvl.pak", {".dat"}},
      {"game/sounds", "vtsfx.pak", {".wav", ".mp3"}},
  };
  return folders[i];
}
constexpr size_t FolderCount = 3;

struct FileStamp {
  std::uintmax_t Size = 0;
  std::filesystem::file_time_type Written;
  bool operator==(const FileStamp&) const = default;
};

// The regular files of folder with their size and time of writing.
std::map<std::filesystem::path, FileStamp> Snapshot(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, FileStamp> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    FileStamp stamp{it->file_size(fileEc), it->last_write_time(fileEc)};
    if (!fileEc) files[it->path()] = stamp;
  }
  return files;
}

bool DeletedAtEnd(const std::filesystem::path& file) {
  const std::string folder = file.parent_path().filename().string();
  const std::string ext = LowerCase(file.extension().string());
  for (size_t i = 0; i < FolderCount; ++i) {
    const std::filesystem::path media(Folder(i).Folder);
    if (media.filename().string() != folder) continue;
    for (const auto& e : Folder(i).Extensions) {
      if (e == ext) return true;
    }
  }
  return false;
}

// The archive's name as the engine finds it from the folder it unpacks into: the engine
// takes one media folder for both.
std::string ArchiveSeenFrom(const std::filesystem::path& folder, const std::filesystem::path& archive) {
  if (archive.parent_path() == folder) return archive.filename().string();
  std::error_code ec;
  const auto relative = std::filesystem::relative(archive, folder, ec);
  return ec || relative.empty() ? archive.filename().string() : relative.string();
}

}  // namespace

void UnpackedMedia::UnpackMedia(const Unpacker& unpack) {
  for (size_t i = 0; i < FolderCount; ++i) {
    const auto folder = writeFolder_ / Folder(i).Folder;
    const auto before = Snapshot(folder);
    unpack(folder, ArchiveSeenFrom(folder, programFolder_ / Folder(i).Folder / Folder(i).Archive));
    for (const auto& [path, stamp] : Snapshot(folder)) {
      const auto old = before.find(path);
      if (old == before.end() || !(old->second == stamp)) files_.push_back(path);
    }
  }
}

void UnpackedMedia::DeleteUnpackedMedia() {
  std::vector<std::filesystem::path> kept;
  for (const auto& file : files_) {
    if (!DeletedAtEnd(file)) {
      kept.push_back(file);
      continue;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  files_ = std::move(kept);
}

}  // namespace vantorel
