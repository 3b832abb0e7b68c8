/*
 * Packs files into one password-checked archive, lists or unpacks an archive from the media
 * folder, and later deletes what was unpacked. Listing and unpacking both open the archive through
 * ArchiveTable, so no entry is used before the whole table has been checked. UnPack then decodes
 * the data in table order and records the written paths in the shared TempFileList, which CleanUp
 * works through afterwards. Pack and UnPack log their failures and return false.
 */
#include <kwz210/Pak.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "core/CoreState.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/PakFormat.h"
#include "platform/AsciiCase.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

constexpr std::string_view SecureCopyName = "kwztemp.pak";

void LogPakError(std::string_view procedure, const std::string& text) {
  WriteLog(LogSeparator);
  WriteLog("Error: (" + std::string(procedure) + ")");
  WriteLog(text);
}

// Removes blanks at both ends but leaves tabs and other white space; a text of blanks alone
// becomes empty.
std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The error code overload keeps a missing or locked file from throwing, and the result is dropped,
// so callers cannot tell whether the file went.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(platform::ResolvePath(path), ec);
}

// A path that does not exist sets the error code and gives false, so two missing files do not
// count as the same.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(platform::ResolvePath(a), platform::ResolvePath(b), ec);
}

// An archive opened and its table read; the source stands at the first data byte.
struct ArchiveTable {
  // If the size is unknown or the stream does not open, source stays empty and status keeps its
  // initial Damaged. Callers must therefore see Ok before they dereference source.
  ArchiveTable(const std::string& path, const std::string& password, const std::string& key, bool secure) {
    const int64_t size = platform::FileSize(path);
    platform::OpenRegularStream(in, platform::ResolvePath(path));
    if (size < 0 || !in) return;
    source.emplace(in, static_cast<uint64_t>(size), secure);
    status = pak::ReadTable(*source, password, key, entries);
  }
  ArchiveTable(const ArchiveTable&) = delete;
  ArchiveTable& operator=(const ArchiveTable&) = delete;

  // Declared before source, which keeps a reference to this stream: members are destroyed in
  // reverse order, so the stream outlives its reader. That reference is also why the struct cannot
  // be copied.
  std::ifstream in;
  std::optional<pak::FileSource> source;
  std::vector<pak::Entry> entries;
  pak::Status status = pak::Status::Damaged;
};

}  // namespace

std::vector<std::string> Pak::EntryNames(const std::string& FileNameOnly, const std::string& Password,
                                         const std::string& KeyString, bool Secure) {
  const std::string archivePath = State().MediaPath + FileNameOnly;
  if (!FileHasData(archivePath)) return {};
  const ArchiveTable archive(archivePath, Password, KeyString, Secure);
  std::vector<std::string> names;
  // An archive that reads as Ok holds at least one entry, so an empty result means that it could
  // not be opened, checked or read.
  if (archive.status != pak::Status::Ok) return names;
  for (const auto& e : archive.entries) names.push_back(e.name);
  return names;
}

bool Pak::Pack(const std::vector<std::string>& FileArray, const std::string& FullFilePath, const std::string& Password,
               const std::string& KeyString, bool Secure) {
  try {
    std::vector<pak::SourceFile> files;
    files.reserve(FileArray.size());
    for (const auto& path : FileArray) {
      pak::SourceFile f;
      f.name = FileNamePart(path);
      // The limit matches the signed 32-bit length field of the table. Each file is held in memory
      // whole until the archive is built.
      if (!platform::ReadFileLimited(path, f.data, std::numeric_limits<int32_t>::max())) {
        Raise(err::FileNotFound, "kwz210", "Cannot read " + path);
      }
      files.push_back(std::move(f));
    }
    // The archive is complete in memory before the target is touched, so a refused name or an
    // empty input file leaves an existing target as it was.
    const std::string archive = pak::Build(files, Password, KeyString, Secure);
    if (!platform::WriteFileAtomic(platform::ResolvePath(FullFilePath).string(), archive)) {
      Raise(err::PathFileAccessError, "kwz210", "Cannot write " + FullFilePath);
    }
    return true;
  } catch (const std::exception&) {
    LogPakError("Pack", "Error during file packing.");
    return false;
  }
}

bool Pak::UnPack(const std::string& FileNameOnly, const std::string& Password, const std::string& KeyString,
                 bool Secure, const std::string& ThisFileOnly) {
  CoreState& s = State();
  const std::string archivePath = s.MediaPath + FileNameOnly;
  if (!FileHasData(archivePath)) {
    LogPakError("UnPack", "File to unpack not found: " + archivePath);
    errno = 0;
    return false;
  }

  std::vector<std::string> written;
  // Shared exit for failures after the archive was found. errno is set last because logging may
  // change it; it is 0 when the cause is not a system error.
  auto fail = [&](const std::string& text, int cause = 0, const std::string& file = {}) {
    // What this call did write stays on the list, so that it is still cleaned up.
    s.TempFileList.insert(s.TempFileList.end(), written.begin(), written.end());
    LogPakError("UnPack", text);
    if (!file.empty() && cause != 0) WriteLog(file + " could not be written (" + platform::FileErrorText(cause) + ").");
    errno = cause;
    return false;
  };

  // The archive is read piece by piece, its secure pass undone as it is read: the header
  // and the table are checked before any entry's bytes are touched. An unscrambled copy
  // left by an older unpack goes (unless the archive itself has that name).
  const std::string copyPath = s.MediaPath + std::string(SecureCopyName);
  if (Secure && !SameFile(archivePath, copyPath)) RemoveFile(copyPath);
  ArchiveTable archive(archivePath, Password, KeyString, Secure);
  switch (archive.status) {
    case pak::Status::Ok: break;
    case pak::Status::WrongPassword: return fail("Incorrect password.");
    case pak::Status::Damaged: return fail("Error during file unpacking.");
  }
  pak::FileSource& source = *archive.source;
  const std::vector<pak::Entry>& entries = archive.entries;

  // An empty or one-character ThisFileOnly selects every entry. A longer name that matches no
  // entry writes nothing, and the call still succeeds.
  const bool onlyOne = ThisFileOnly.size() > 1;
  const std::string wanted = platform::AsciiUpper(ThisFileOnly);
  size_t position = 0;  // of the key, running across the entries
  // Supplies the decoded bytes of the current entry piece by piece. The pieces must be requested
  // in file order, since both the source and the key position advance with each call.
  const auto next = [&](char* piece, size_t n) {
    if (!source.Read(piece, n)) return false;
    pak::ApplyKey(piece, n, KeyString, position);
    return true;
  };
  for (const auto& e : entries) {
    if (onlyOne && wanted != platform::AsciiUpper(Trim(e.name))) {
      // A skipped entry still moves the key on, so that the next one decodes in step.
      if (!source.Skip(e.length)) return fail("Error during file unpacking.");
      // With a 5-character key at position 3, skipping 12 bytes gives 15 % 5 = 0. The division is
      // sound because ReadTable reports an empty key as Damaged.
      position = (position + e.length) % KeyString.size();
      continue;
    }
    const std::string output = platform::ResolvePath(s.MediaPath + e.name).string();
    if (!ReplaceFileInPieces(output, e.length, next)) return fail("Error during file unpacking.", errno, output);
    written.push_back(output);
  }
  s.TempFileList = std::move(written);
  return true;
}

// The list is not emptied, so audio files kept by one call can still be deleted by a later call
// with LeaveAudioFiles false.
void Pak::CleanUp(bool LeaveAudioFiles) {
  for (const auto& path : State().TempFileList) {
    if (!FileHasData(path)) continue;
    if (LeaveAudioFiles) {
      const std::string name = FileNamePart(path);
      size_t end = name.find_last_not_of(' ');
      const std::string trimmed = end == std::string::npos ? std::string() : name.substr(0, end + 1);
      // Only the last three characters count, without looking for a dot: "Theme.mid " is trimmed
      // and gives "MID". A shorter name is compared whole.
      const std::string kind = platform::AsciiUpper(trimmed.size() >= 3 ? trimmed.substr(trimmed.size() - 3) : trimmed);
      if (kind == "MID" || kind == "WAV" || kind == "RMI" || kind == "MP3") continue;
    }
    RemoveFile(path);
  }
}

}  // namespace kwz
