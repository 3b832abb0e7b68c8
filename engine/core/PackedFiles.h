#pragma once
// File packs: an index text file (a fixed header, the version, the count, then a name line
// and a size line per file, every line ended by CR LF) and a data file holding the files'
// bytes one after another, named as the index with its last character's code raised by one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwz::packfile {

inline constexpr std::string_view HeaderLine1 = "Kwazel Engine Filemaker";
inline constexpr std::string_view HeaderLine2 = "Kwazel 2D+ Game Engine";
inline constexpr std::string_view HeaderLine3 = "http://www.kwazel.example/";
// An index is a few lines per file; anything larger is not one.
inline constexpr int64_t MaxIndexBytes = 16 * 1024 * 1024;

struct Entry {
  std::string name;
  int64_t size = 0;
  int64_t offset = 0;  // from the start of the data file
};

// The data file's name for an index path. Raises kwz::Error when the raised character
// would not make a file name of the same folder.
std::string DataFileName(std::string_view indexPath);

// The index text for the files' names and sizes.
std::string FormatIndex(const std::vector<Entry>& entries);

// Whether the index text begins with the three header lines, exactly.
bool HasHeader(std::string_view text);

// The entries of an index whose data file holds dataSize bytes. Raises kwz::Error: 62 for
// a truncated index, 13 for a number that is not one, 5 for a header that differs, an
// unsafe name or sizes beyond the data file.
std::vector<Entry> ParseIndex(std::string_view text, int64_t dataSize);

}  // namespace kwz::packfile
