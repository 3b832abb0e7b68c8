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
const Cell& CellNamed(const Sheet& sheet, const std::string& name);

// A wooden plank with its label (DrawPlaque), drawn over `area`: the picture's pixels it
// may cover, its halo included, inside one of the picture's cells (the one of the same
// name in a button sheet). The rest of the cell stays clear. `look` 0 resting, 1 and 2 pressed, 3 highlighted.
struct Plank {
  std::string file;
  Cell area;
  std::string label;
  double points;
  int look;
};
// Every labelled plank of every picture.
const std::vector<Plank>& Planks();

// A cell that the title screen draws, and where on the screen it puts its top-left corner.
struct Placement {
  std::string file;
  Cell cell;
  int x, y;
};
// The four menu buttons at rest, in the order the title screen draws them.
const std::vector<Placement>& TitleMenu();

// The board pictures, used by the levels in turn.
const std::vector<std::string>& BoardNames();

}  // namespace media
