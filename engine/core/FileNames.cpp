#include "core/FileNames.h"

#include <filesystem>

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
  // A folder of that name is never removed; writing over it fails instead.
  if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::directory) {
    std::filesystem::remove(target, ec);
  }
}

bool ReplaceFile(const std::string& path, std::string_view data) {
  RemoveOldFile(path);
  return platform::WriteFileAtomic(path, data);
}

bool ReplaceUnpackedFile(const std::string& path, std::string_view data) {
  RemoveOldFile(path);
  return platform::WriteFileAtomic(path, data, platform::Durability::Scratch);
}

}  // namespace kwz
