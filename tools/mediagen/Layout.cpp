/*
 * Holds the tables that say where pictures, buttons and planks lie on the image sheets and on the
 * title screen. The public accessors build their table on first use and then return the same
 * constant object. Planks and TitleMenu look up cells by name in Sheets, which in turn takes the
 * boards from BoardNames. That dependency must stay one-way: MakeSheets may not call SheetNamed,
 * as it would re-enter the initialisation of its own table.
 */
#include "Layout.h"

#include <stdexcept>

namespace media {

// Leaves one free pixel between neighbours: with 64 x 96 cells, column 2 starts at x 130 and row 1
// at y 97.
Cell StripCell(int x, int y, int w, int h, int column, int row, const std::string& name) {
  return {x + (w + 1) * column, y + (h + 1) * row, w, h, name};
}

namespace {

Sheet SpriteSheet() {
  Sheet s{"sprites.png", 1024, 1024, {}};
  const char* walk[] = {"walk 0", "walk 1", "walk 2"};
  const char* fire[] = {"fire 0", "fire 1", "fire 2"};
  for (int i = 0; i < 3; ++i) {
    s.cells.push_back(StripCell(0, 0, 64, 96, i, 0, walk[i]));
    s.cells.push_back(StripCell(0, 0, 64, 96, i, 1, fire[i]));
  }
  const char* orbs[] = {"red", "blue", "purple", "green", "yellow", "black", "white", "white cracked"};
  // Steps of 25 give 24-pixel cells the same one-pixel gap, and y 194 is the first row below the
  // two 97-pixel strips of figures.
  for (int i = 0; i < 8; ++i) s.cells.push_back({25 * i, 194, 24, 24, orbs[i]});
  // The first break lands at x 225; the slot at 200 stays empty after the cracked orb at 175.
  for (int n = 1; n <= 9; ++n) s.cells.push_back({200 + 25 * n, 194, 24, 24, "break " + std::to_string(n)});
  s.cells.push_back({0, 219, 24, 24, "burn rest"});
  for (int n = 1; n <= 12; ++n) s.cells.push_back({25 * n, 219, 24, 24, "burn " + std::to_string(n)});
  s.cells.push_back({325, 219, 24, 24, "chest"});
  s.cells.push_back({375, 219, 24, 24, "tornado"});
  for (int i = 0; i < 3; ++i) s.cells.push_back({25 * i, 244, 24, 24, "fireball " + std::to_string(i)});
  s.cells.push_back({0, 333, 24, 24, "cursor"});
  const char* restart[] = {"restart", "restart down 1", "restart down 2"};
  const char* exitb[] = {"exit", "exit down 1", "exit down 2"};
  // Unlike the orbs, these buttons touch: restart takes y 670 to 789 in three steps of 40, and
  // exit follows directly from 790.
  for (int i = 0; i < 3; ++i) {
    s.cells.push_back({0, 670 + 40 * i, 100, 40, restart[i]});
    s.cells.push_back({0, 790 + 40 * i, 100, 40, exitb[i]});
  }
  s.cells.push_back({888, 512, 132, 480, "panel"});
  return s;
}

// Both button sheets share this geometry, so a resting button and its highlighted picture have the
// same cell in either file.
Sheet MenuButtons(const std::string& file) {
  return {file, 512, 512,
          {{252, 72, 162, 62, "new game"},
           {268, 145, 132, 54, "tutorial"},
           {236, 216, 200, 64, "level select"},
           {242, 282, 182, 64, "exit"}}};
}

Sheet TextSheet() {
  Sheet s{"text.png", 512, 512,
          {{170, 0, 140, 70, "pause"},
           {170, 72, 140, 70, "level"},
           {138, 144, 206, 76, "complete"},
           {120, 296, 261, 66, "game over"}}};
  // y comes last here, unlike in Cell, so the loop below reorders the fields. Neighbouring digits
  // can share a column: 4 ends at x 193, exclusive, while 5 starts at 192.
  struct D {
    const char* d;
    int x, w, h, y;
  };
  const D digits[] = {{"1", 30, 32, 57, 228},  {"2", 62, 41, 55, 230},  {"3", 104, 43, 55, 228},
                      {"4", 148, 45, 53, 228}, {"5", 192, 43, 54, 228}, {"6", 234, 43, 54, 228},
                      {"7", 278, 43, 55, 228}, {"8", 321, 43, 55, 228}, {"9", 364, 42, 57, 228},
                      {"0", 408, 42, 57, 228}};
  for (const D& d : digits) s.cells.push_back({d.x, d.y, d.w, d.h, std::string("digit ") + d.d});
  return s;
}

std::vector<Sheet> MakeSheets() {
  std::vector<Sheet> all;
  all.push_back(SpriteSheet());
  all.push_back({"titlescreen.png", 640, 480, {{0, 0, 640, 480, "title"}}});
  all.push_back({"splash.png", 640, 480, {{0, 0, 640, 480, "splash"}}});
  all.push_back(MenuButtons("buttons1b.png"));
  all.push_back(MenuButtons("buttons2b.png"));
  all.push_back({"backok1.png", 512, 512, {{272, 228, 132, 64, "back"}, {294, 336, 90, 58, "ok"}}});
  all.push_back({"fade.png", 640, 480, {{0, 0, 640, 480, "cover"}}});
  all.push_back(TextSheet());
  all.push_back({"clouds.png", 300, 300, {{0, 0, 300, 300, "clouds"}}});
  // A board's name serves as both the file stem and the cell name, so adding one to BoardNames
  // adds its sheet here.
  for (const std::string& board : BoardNames()) {
    all.push_back({board + ".png", 510, 960, {{0, 0, 510, 960, board}}});
  }
  return all;
}

// A plank over the whole width of a cell and `height` rows of it from `top`.
Plank InCell(const std::string& file, const std::string& cell, int top, int height, const std::string& label,
             double points, int look) {
  // Works on a copy, because the lookup returns a reference into the shared table and the next
  // lines narrow the area.
  Cell area = CellNamed(SheetNamed(file), cell);
  if (top < 0 || top + height > area.h) throw std::out_of_range("no room for plank " + cell);
  area.y += top;
  area.h = height;
  return {file, area, label, points, look};
}

std::vector<Plank> MakePlanks() {
  std::vector<Plank> all;
  // The title screen's menu cells overlap on the screen, and where they do, the pointer
  // selects the later of new game, exit, tutorial, level select. Each plank is 44 rows
  // tall and lies where the pointer selects its own button, 55 rows apart on the screen:
  // new game on rows 185-228, tutorial 240-283, level select 295-338, exit 350-393.
  for (const auto& [file, look] : {std::pair<const char*, int>{"buttons1b.png", 0}, {"buttons2b.png", 3}}) {
    // A plank's screen row is its button's y in MakeTitleMenu plus `top`: 182 + 3 = 185, 235 + 5 =
    // 240, 285 + 10 = 295 and 335 + 15 = 350. Change either number and the even spacing goes.
    all.push_back(InCell(file, "new game", 3, 44, "New Game", 16, look));
    all.push_back(InCell(file, "tutorial", 5, 44, "Tutorial", 15, look));
    all.push_back(InCell(file, "level select", 10, 44, "Level Select", 15, look));
    all.push_back(InCell(file, "exit", 15, 44, "Exit", 16, look));
  }
  all.push_back(InCell("backok1.png", "back", 0, 64, "Back", 19, 0));
  all.push_back(InCell("backok1.png", "ok", 0, 58, "OK", 19, 0));
  const char* restart[] = {"restart", "restart down 1", "restart down 2"};
  const char* exitb[] = {"exit", "exit down 1", "exit down 2"};
  // `look` is both the index of the cell name and the depth of the press, so the name arrays must
  // run from resting to deepest.
  for (int look = 0; look < 3; ++look) {
    all.push_back(InCell("sprites.png", restart[look], 0, 40, "Restart", 11, look));
    all.push_back(InCell("sprites.png", exitb[look], 0, 40, "Exit", 11, look));
  }
  // The farewell picture's link: the game opens its guide on a press inside x 68..316,
  // y 322..400, and the plank fills exactly that area, so all of it reads as the button.
  all.push_back({"splash.png", {68, 322, 249, 79, "read the guide"}, "Read the guide", 18, 3});
  return all;
}

std::vector<Placement> MakeTitleMenu() {
  const Sheet& rest = SheetNamed("buttons1b.png");
  // The last two numbers are the screen position. Cells overlap there: new game covers rows 182 to
  // 243, while tutorial begins at 235.
  return {{rest.file, CellNamed(rest, "new game"), 240, 182},
          {rest.file, CellNamed(rest, "tutorial"), 255, 235},
          {rest.file, CellNamed(rest, "exit"), 230, 335},
          {rest.file, CellNamed(rest, "level select"), 222, 285}};
}

}  // namespace

const std::vector<Plank>& Planks() {
  // Initialising a local static is thread-safe, which matters as pictures are made on several
  // threads. If a lookup throws, the table stays unbuilt and the next call tries again.
  static const std::vector<Plank> planks = MakePlanks();
  return planks;
}

const std::vector<Placement>& TitleMenu() {
  static const std::vector<Placement> menu = MakeTitleMenu();
  return menu;
}

const std::vector<Sheet>& Sheets() {
  static const std::vector<Sheet> sheets = MakeSheets();
  return sheets;
}

// Returns the first match, so a repeated name would hide the later cell. The reference points into
// `sheet` and is valid only as long as that is.
const Cell& CellNamed(const Sheet& sheet, const std::string& name) {
  for (const Cell& c : sheet.cells) {
    if (c.name == name) return c;
  }
  throw std::out_of_range("no cell " + name + " in " + sheet.file);
}

const Sheet& SheetNamed(const std::string& file) {
  for (const Sheet& s : Sheets()) {
    if (s.file == file) return s;
  }
  throw std::out_of_range("no image " + file);
}

// Order matters: WriteBoards picks the painter by a name's position in this list.
const std::vector<std::string>& BoardNames() {
  static const std::vector<std::string> names = {"mossyglade", "glowcave",  "brookstones",
                                                 "duskwood",   "amberfall", "starfern"};
  return names;
}

}  // namespace media
