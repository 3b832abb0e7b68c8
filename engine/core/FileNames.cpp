#include "core/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "core/Globals.h"
#include "platform/Paths.h"

namespace kwz {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string FileNamePart(std::string_view path) {
  // Paths may be written with either separator; the shared splitter knows only "\".
  std::string backslashed(path);
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  return GetFileNamePart(backslashed);
}

void RemoveOldFile(const std::string& path) {
  const std::filesystem::path target(platform::SlashPath(path));
  std::error_code ec;
  // Only a file goes, or a link to a file (or to nothing), never its target: a folder, a
  // named pipe, a socket or a device of that name (or a link to one) is not the writer's
  // to take away, and writing over it fails instead.
  const auto type = std::filesystem::status(target, ec).type();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found) {
    std::filesystem::remove(target, ec);
  }
}

bool ReplaceFileInPieces(const std::string& path, uint64_t length, const std::function<bool(char*, size_t)>& fill) {
  constexpr size_t kPieceBytes = 1 << 20;
  const auto piece = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::min<uint64_t>(length, kPieceBytes)));
  // Only unpacking copies out in pieces: its files can be unpacked again, and waiting
  // for the disk on each of them made an unpack about ten times slower.
  int cause = 0;
  {
    platform::AtomicFileWriter out(path, platform::Durability::Scratch);
    bool whole = true;
    for (uint64_t left = length; whole && left > 0;) {
      const auto n = static_cast<size_t>(std::min<uint64_t>(left, kPieceBytes));
      whole = fill(piece.get(), n);
      if (whole && !out.Write(std::string_view(piece.get(), n))) {
        cause = out.Error();
        whole = false;
      }
      left -= n;
    }
    if (whole) {
      RemoveOldFile(path);
      if (out.Commit()) return true;
      cause = out.Error();
    }
  }
  // Set once the writer has removed its temporary file, which may touch errno.
  errno = cause;
  return false;
}

bool ReplaceFile(const std::string& path, std::string_view data) {
  RemoveOldFile(path);
  return platform::WriteFileAtomic(path, data);
}

}  // namespace kwz
