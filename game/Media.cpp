#include "Media.h"

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <kwz210/OwnFiles.h>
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
constexpr size_t MaxRecordBytes = 1024 * 1024;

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

// The record: a "folder <media folder>" line for each folder, a "keep <name>" line for each
// file it held before the unpack, and "end" last, without which a record is not trusted.
constexpr const char* RecordEnd = "end\n";

void UnpackedMedia::UnpackMedia(const Unpacker& unpack) {
  // Each archive unpacks into its own folder, so all three are taken before any unpack
  // and recorded at once: a run killed in the middle of one is covered too. A record that
  // cannot be written only costs the clean-up after a killed run.
  std::array<std::map<std::filesystem::path, FileStamp>, FolderCount> before;
  std::string record;
  for (size_t i = 0; i < FolderCount; ++i) {
    before[i] = Snapshot(writeFolder_ / Folder(i).Folder);
    record += std::string("folder ") + Folder(i).Folder + "\n";
    for (const auto& [path, stamp] : before[i]) record += "keep " + path.filename().string() + "\n";
  }
  kwz::ReplaceOwnFile(RecordFile().string(), record + RecordEnd);
  for (size_t i = 0; i < FolderCount; ++i) {
    const auto folder = writeFolder_ / Folder(i).Folder;
    unpack(folder, ArchiveSeenFrom(folder, programFolder_ / Folder(i).Folder / Folder(i).Archive));
    for (const auto& [path, stamp] : Snapshot(folder)) {
      const auto old = before[i].find(path);
      if (old == before[i].end() || !(old->second == stamp)) files_.push_back(path);
    }
  }
}

int UnpackedMedia::RemoveLeftovers() {
  std::string text;
  {
    std::ifstream in(RecordFile(), std::ios::binary);
    if (!in) return 0;
    // A record lists the few files of three folders; a larger one is not the game's.
    text.resize(MaxRecordBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  int removed = 0;
  const bool whole = text.size() <= MaxRecordBytes && text.size() >= std::strlen(RecordEnd) &&
                     text.compare(text.size() - std::strlen(RecordEnd), std::string::npos, RecordEnd) == 0;
  if (whole) {
    std::map<size_t, std::set<std::string>> kept;  // by media folder
    std::optional<size_t> current;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("folder ", 0) == 0) {
        current.reset();
        for (size_t i = 0; i < FolderCount; ++i) {
          if (line.substr(7) == Folder(i).Folder) current = i;
        }
        if (current) kept[*current];
      } else if (line.rfind("keep ", 0) == 0 && current) {
        kept[*current].insert(line.substr(5));
      }
    }
    for (const auto& [i, names] : kept) {
      const auto folder = writeFolder_ / Folder(i).Folder;
      for (const auto& [path, stamp] : Snapshot(folder)) {
        if (!DeletedAtEnd(path) || names.count(path.filename().string()) != 0) continue;
        std::error_code ec;
        if (std::filesystem::remove(path, ec)) ++removed;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove(RecordFile(), ec);
  return removed;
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
  std::error_code ec;
  std::filesystem::remove(RecordFile(), ec);
}

}  // namespace vantorel
