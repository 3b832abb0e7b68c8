#include "core/FileNames.h"

#include "core/Globals.h"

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

}  // namespace kwz
