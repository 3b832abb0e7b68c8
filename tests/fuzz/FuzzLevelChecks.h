#pragma once
// The rules every level read keeps, numbered level or tutorial: the file's text and the
// file itself read the same, a failure is one of the two numbers the game reports, and a
// read level holds only orb letters inside the bounds, under a plain image name.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFileSupport.h"
#include "LevelFile.h"

namespace kwz::fuzz {

inline bool SameLevel(const vantorel::LevelRead& a, const vantorel::LevelRead& b) {
  if (a.Failure != b.Failure || a.Level.RiseInterval != b.Level.RiseInterval ||
      a.Level.BoardImage != b.Level.BoardImage || a.Level.HasClouds != b.Level.HasClouds ||
      a.Level.Cells.size() != b.Level.Cells.size())
    return false;
  for (size_t i = 0; i < a.Level.Cells.size(); ++i) {
    const auto& x = a.Level.Cells[i];
    const auto& y = b.Level.Cells[i];
    if (x.Column != y.Column || x.Row != y.Row || x.Letter != y.Letter) return false;
  }
  return true;
}

inline void CheckLevel(const uint8_t* data, size_t size, vantorel::LevelHeader header) {
  using namespace vantorel;
  static const ScratchFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const LevelRead read = ParseLevel(text, header);
  const LevelRead fromFile = ReadLevelFile(folder.Put("level.dat", text), header);
  if (size <= MaxLevelFileBytes) {
    Check(SameLevel(read, fromFile));
  } else {
    Check(fromFile.Failure == LevelCorrupt);
  }
  if (read.Failure != 0) {
    Check(read.Failure == LevelCorrupt || read.Failure == LevelNotFound);
    return;
  }
  if (header == LevelHeader::WithoutClouds) Check(!read.Level.HasClouds);
  const std::string& image = read.Level.BoardImage;
  Check(!image.empty() && image.find_first_of("/\\:") == std::string::npos && image.find("..") == std::string::npos);
  Check(read.Level.Cells.size() <= static_cast<size_t>(MaxGridLines) * MaxGridColumns);
  int32_t lastRow = INT32_MAX;
  for (const LevelCell& cell : read.Level.Cells) {
    Check(IsOrbLetter(cell.Letter));
    Check(cell.Column >= 0 && cell.Column < MaxGridColumns);
    Check(cell.Row > -2 * MaxGridLines && cell.Row < MaxGridLines);
    // File order: the rows go down the board, never up.
    Check(cell.Row <= lastRow);
    lastRow = cell.Row;
  }
}

}  // namespace kwz::fuzz
