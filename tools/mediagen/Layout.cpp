#include "Layout.h"

#include <stdexcept>

namespace media {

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
  for (int i = 0; i < 8; ++i) s.cells.push_back({25 * i, 194, 24, 24, orbs[i]});
  for (int n = 1; n <= 9; ++n) s.cells.push_back({200 + 25 * n, 194, 24, 24, "break " + std::to_string(n)});
  s.cells.push_back({0, 219, 24, 24, "burn rest"});
  for (int n = 1; n <= 12; ++n) s.cells.push_back({25 * n, 219, 24, 24, "burn " + std::to_string(n)});
  s.cells.push_back({325, 219, 24, 24, "chest"});
  s.cells.push_back({375, 219, 24, 24, "tornado"});
  for (int i = 0; i < 3; ++i) s.cells.push_back({25 * i, 244, 24, 24, "fireball " + std::to_string(i)});
  s.cells.push_back({0, 333, 24, 24, "cursor"});
  const char* restart[] = {"restart", "restart down 1", "restart down 2"};
  const char* exitb[] = {"exit", "exit down 1", "exit down 2"};
  for (int i = 0; i < 3; ++i) {
    s.cells.push_back({0, 670 + 40 * i, 100, 40, restart[i]});
    s.cells.push_back({0, 790 + 40 * i, 100, 40, exitb[i]});
  }
  s.cells.push_back({888, 512, 132, 480, "panel"});
  return s;
}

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
  for (const std::string& board : BoardNames()) {
    all.push_back({board + ".png", 510, 960, {{0, 0, 510, 960, board}}});
  }
  return all;
}

}  // namespace

const std::vector<Sheet>& Sheets() {
  static const std::vector<Sheet> sheets = MakeSheets();
  return sheets;
}

const Sheet& SheetNamed(const std::string& file) {
  for (const Sheet& s : Sheets()) {
    if (s.file == file) return s;
  }
  throw std::out_of_range("no image " + file);
}

const std::vector<std::string>& BoardNames() {
  static const std::vector<std::string> names = {"mossyglade", "glowcave",  "brookstones",
                                                 "duskwood",   "amberfall", "starfern"};
  return names;
}

}  // namespace media
