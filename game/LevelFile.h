#pragma once
// Level files: a four-line header (rise interval, grid height, board image, clouds) and
// the orb grid, one line per board row from the top, one character per column. The
// tutorial's level has no clouds line: its grid begins on the fourth line. The reader is
// pure: it turns the file's text into the level's data or names the failure.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorel {

// Bounds that keep a hostile file from making the game build an absurd board: a real
// board is 19 columns and about 20 rows.
inline constexpr size_t MaxLevelFileBytes = 64 * 1024;
inline constexpr int32_t MaxGridLines = 200;
inline constexpr int32_t MaxGridColumns = 200;

// What a grid character asks for.
struct LevelCell {
  int32_t Column = 0;
  int32_t Row = 0;
  char Letter = 0;
};

struct LevelData {
  int32_t RiseInterval = 0;
  std::string BoardImage;
  bool HasClouds = false;
  std::vector<LevelCell> Cells;  // in file order: top line first, left to right
};

// The failure numbers of the level reader: a header number that is not a number (13),
// or anything else (53): no file, a file ending inside the header, a number too large.
// Names that would leave the images folder and grids far beyond a board count as corrupt.
inline constexpr int32_t LevelCorrupt = 13;
inline constexpr int32_t LevelNotFound = 53;

struct LevelRead {
  int32_t Failure = 0;  // 0 when the level was read
  LevelData Level;
};

// True for the letters that make an orb.
bool IsOrbLetter(char c);

// The runtime's text-to-whole-number conversion of a header line: blanks around, a sign,
// a decimal fraction rounded to the nearest (halves to even). Returns 0 on success, else
// 13 for text that is not a number and 6 for a number outside the whole-number range.
int32_t ParseWholeNumber(const std::string& text, int32_t& value);

// The header's form: the numbered levels' four lines, or the tutorial's three.
enum class LevelHeader { WithClouds, WithoutClouds };

LevelRead ParseLevel(const std::string& text, LevelHeader header = LevelHeader::WithClouds);
// Reads the file (at most MaxLevelFileBytes) and parses it.
LevelRead ReadLevelFile(const std::filesystem::path& file, LevelHeader header = LevelHeader::WithClouds);

}  // namespace vantorel
