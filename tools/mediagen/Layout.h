#pragma once
// Where the game looks for each picture inside its image files: sheet sizes and the
// source rectangles that the game's code cuts out of them.
#include <string>
#include <vector>

namespace media {

struct Cell {
  int x, y, w, h;
  std::string name;
};

struct Sheet {
  std::string file;
  int width, height;
  std::vector<Cell> cells;
};

// Cells on a strip: frame (column, row) of a w x h strip starting at (x, y), one-pixel gap.
Cell StripCell(int x, int y, int w, int h, int column, int row, const std::string& name);

// Every image the game loads, with the cells it uses.
const std::vector<Sheet>& Sheets();
const Sheet& SheetNamed(const std::string& file);

// The board pictures, used by the levels in turn.
const std::vector<std::string>& BoardNames();

}  // namespace media
