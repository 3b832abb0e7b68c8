#include "Media.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <set>

#include <kwz210/OwnFiles.h>
#include "TextCase.h"
#include "UnpackRecord.h"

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

// Which file a name stands for: an unpack writes a new file in its place, so the same
// name with another file behind it was written anew.
struct FileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Written{};
  bool operator==(const FileStamp& o) const {
    return Device == o.Device && Inode == o.Inode && Size == o.Size && Written.tv_sec == o.Written.tv_sec &&
           Written.tv_nsec == o.Written.tv_nsec;
  }
};

std::optional<FileStamp> RegularFileStamp(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The regular files of folder by name.
using FolderFiles = std::map<std::string, FileStamp>;

FolderFiles Snapshot(const std::filesystem::path& folder) {
  FolderFiles files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (const auto stamp = RegularFileStamp(it->path())) files[it->path().filename().string()] = *stamp;
  }
  return files;
}

// The file an archive's entry is written into: the one of its name, else one whose name
// differs only in case (the engine finds names so).
const FolderFiles::value_type* EntryFile(const FolderFiles& files, const std::string& name) {
  if (const auto exact = files.find(name); exact != files.end()) return &*exact;
  const std::string lower = LowerCase(name);
  for (const auto& file : files) {
    if (LowerCase(file.first) == lower) return &file;
  }
  return nullptr;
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

// Removes file when it is a regular file (never a folder, nor a link's target).
bool RemoveRegularFile(const std::filesystem::path& file) {
  std::error_code ec;
  return RegularFileStamp(file) && std::filesystem::remove(file, ec);
}

}  // namespace

std::string UnpackedMedia::ArchiveName(size_t i) const {
  const auto folder = writeFolder_ / Folder(i).Folder;
  return ArchiveSeenFrom(folder, programFolder_ / Folder(i).Folder / Folder(i).Archive);
}

UnpackedMedia::ArchiveNames UnpackedMedia::ListArchives(const Lister& list) const {
  ArchiveNames held;
  for (size_t i = 0; i < FolderCount; ++i) held.push_back(list(writeFolder_ / Folder(i).Folder, ArchiveName(i)));
  return held;
}

void UnpackedMedia::UnpackMedia(const Lister& list, const Unpacker& unpack) {
  // Each archive unpacks into its own folder, so all three are looked at before any
  // unpack and recorded at once: a run killed in the middle of one is covered too. A
  // record that cannot be written only costs the clean-up after a killed run.
  const ArchiveNames entries = ListArchives(list);
  RemoveLeftovers(entries);
  std::array<FolderFiles, FolderCount> before;
  RecordedFiles record;
  for (size_t i = 0; i < FolderCount; ++i) {
    before[i] = Snapshot(writeFolder_ / Folder(i).Folder);
    auto& absent = record.emplace_back(Folder(i).Folder, std::vector<std::string>{}).second;
    for (const auto& name : entries[i]) {
      if (!EntryFile(before[i], name)) absent.push_back(name);
    }
  }
  recordWritten_ = kwz::ReplaceOwnFile(RecordFile().string(), FormatUnpackRecord(record));
  for (size_t i = 0; i < FolderCount; ++i) {
    const auto folder = writeFolder_ / Folder(i).Folder;
    unpack(folder, ArchiveName(i));
    const FolderFiles after = Snapshot(folder);
    std::set<std::string> written;
    for (const auto& name : entries[i]) {
      const auto* now = EntryFile(after, name);
      if (!now) continue;
      const auto* old = EntryFile(before[i], name);
      const bool anew = !old || old->first != now->first || !(old->second == now->second);
      if (anew && written.insert(now->first).second) files_.push_back(folder / now->first);
    }
  }
}

int UnpackedMedia::RemoveLeftovers(const Lister& list) { return RemoveLeftovers(ListArchives(list)); }

int UnpackedMedia::RemoveLeftovers(const ArchiveNames& held) {
  for (size_t i = 0; i < FolderCount; ++i) {
    // The archive's own name too: an archive is written under a temporary name as well.
    std::vector<std::string> written = held[i];
    written.emplace_back(Folder(i).Archive);
    kwz::RemoveStaleTempFiles((writeFolder_ / Folder(i).Folder).string(), written);
  }
  std::string text;
  if (!kwz::ReadOwnFile(RecordFile().string(), text, MaxUnpackRecordBytes)) {
    const int cause = errno;
    if (cause != ENOENT) {
      recordProblem_ = "The unpack record " + RecordFile().string() + " was not read (" +
                       kwz::OwnFileErrorText(cause) + "); it deletes nothing.";
    }
    // Too large to be the game's: it goes. Anything but a file stays where it is.
    RemoveRegularFile(RecordFile());
    return 0;
  }
  int removed = 0;
  std::vector<std::string> folders;
  for (size_t i = 0; i < FolderCount; ++i) folders.emplace_back(Folder(i).Folder);
  if (const auto record = ParseUnpackRecord(text, folders)) {
    for (const auto& [folder, names] : *record) {
      const auto& archive = held[static_cast<size_t>(std::find(folders.begin(), folders.end(), folder) - folders.begin())];
      for (const auto& name : names) {
        // Only a name the archive holds: the record alone never decides what goes.
        if (std::find(archive.begin(), archive.end(), name) == archive.end()) continue;
        const auto file = writeFolder_ / folder / name;
        if (DeletedAtEnd(file) && RemoveRegularFile(file)) ++removed;
      }
    }
  }
  RemoveRegularFile(RecordFile());
  return removed;
}

void UnpackedMedia::DeleteUnpackedMedia() {
  std::vector<std::filesystem::path> kept;
  for (const auto& file : files_) {
    if (!DeletedAtEnd(file)) {
      kept.push_back(file);
      continue;
    }
    RemoveRegularFile(file);
  }
  files_ = std::move(kept);
  // Only this run's own record: another's is not this run's to take.
  if (recordWritten_) {
    std::error_code ec;
    std::filesystem::remove(RecordFile(), ec);
    recordWritten_ = false;
  }
}

}  // namespace vantorel
