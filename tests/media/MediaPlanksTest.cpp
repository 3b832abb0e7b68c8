// The labelled wooden planks: each label keeps clear of its plank's edge, and the title
// menu's planks stand apart, each where the pointer selects its own button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Layout.h"

namespace kwz::test {
namespace {

// How far a point lies inside a rounded rectangle's outline (negative outside).
double DepthInside(const media::Box& r, double radius, double x, double y) {
  const double hx = r.w / 2, hy = r.h / 2;
  const double qx = std::abs(x - (r.x + hx)) - (hx - radius), qy = std::abs(y - (r.y + hy)) - (hy - radius);
  return radius - std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) - std::min(std::max(qx, qy), 0.0);
}

TEST(MediaPlanks, DepthInsideMeasuresToTheRoundedOutline) {
  const media::Box r{0, 0, 100, 40};
  EXPECT_DOUBLE_EQ(DepthInside(r, 10, 50, 20), 20);   // the middle: half the height
  EXPECT_DOUBLE_EQ(DepthInside(r, 10, 3, 20), 3);     // near the left side
  EXPECT_NEAR(DepthInside(r, 10, 0, 0), 10 - std::hypot(10, 10), 1e-9);  // the cut-off corner
  EXPECT_LT(DepthInside(r, 10, 101, 20), 0);
}

// Every label, its outline and shadow included, keeps at least this many pixels of wood
// to the plank's edge, rounded corners included.
constexpr double kMargin = 5;

TEST(MediaPlanks, EveryLabelKeepsAMarginInsideItsWood) {
  media::Surface scratch(8, 8);
  ASSERT_GE(media::Planks().size(), 17u);
  for (const media::Plank& p : media::Planks()) {
    SCOPED_TRACE(p.file + " \"" + p.label + "\" look " + std::to_string(p.look));
    const media::PlaqueShape s =
        media::PlaqueLayout(scratch.cr(), p.area.x, p.area.y, p.area.w, p.area.h, p.label, p.points, p.look);
    const media::Box& l = s.label;
    ASSERT_GT(l.w, 0);
    ASSERT_GT(l.h, 0);
    // The wood and the outline are convex, so the label box comes nearest at a corner.
    for (double x : {l.x, l.x + l.w}) {
      for (double y : {l.y, l.y + l.h}) {
        EXPECT_GE(DepthInside(s.wood, s.radius, x, y), kMargin) << "label corner " << x << "," << y;
      }
    }
    // The wood lies inside the plank's area, and the area inside the picture's cell.
    EXPECT_GE(s.wood.x, p.area.x);
    EXPECT_GE(s.wood.y, p.area.y);
    EXPECT_LE(s.wood.x + s.wood.w, p.area.x + p.area.w);
    EXPECT_LE(s.wood.y + s.wood.h, p.area.y + p.area.h);
    bool inCell = false;
    for (const media::Cell& c : media::SheetNamed(p.file).cells) {
      inCell |= p.area.x >= c.x && p.area.y >= c.y && p.area.x + p.area.w <= c.x + c.w && p.area.y + p.area.h <= c.y + c.h;
    }
    EXPECT_TRUE(inCell);
  }
}

struct ScreenRect {
  int x, y, w, h;
  bool Covers(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  // The title screen's buttons count both edges as inside.
  bool UnderPointer(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct MenuButton {
  std::string cell;
  ScreenRect screen;  // the whole cell where the title screen draws it
  ScreenRect plank;   // its plank (halo included) on the screen
};

// The title screen draws the resting menu cells at these places; written out here on
// their own so that a slip in the generator's table shows.
std::vector<MenuButton> TitleMenuOnScreen(const std::string& file) {
  const struct {
    const char* cell;
    int x, y, w, h;
  } placed[] = {{"new game", 240, 182, 162, 62},
                {"tutorial", 255, 235, 132, 54},
                {"exit", 230, 335, 182, 64},
                {"level select", 222, 285, 200, 64}};
  std::vector<MenuButton> menu;
  for (const auto& p : placed) {
    const media::Cell& cell = media::CellNamed(media::SheetNamed(file), p.cell);
    MenuButton b{p.cell, {p.x, p.y, p.w, p.h}, {}};
    for (const media::Plank& k : media::Planks()) {
      if (k.file == file && k.area.name == p.cell) {
        b.plank = {p.x + k.area.x - cell.x, p.y + k.area.y - cell.y, k.area.w, k.area.h};
      }
    }
    menu.push_back(b);
  }
  return menu;
}

TEST(MediaPlanks, TitleMenuDrawsTheCellsWhereTheTitleScreenPutsThem) {
  const std::vector<MenuButton> expected = TitleMenuOnScreen("buttons1b.png");
  ASSERT_EQ(media::TitleMenu().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const media::Placement& p = media::TitleMenu()[i];
    EXPECT_EQ(p.file, "buttons1b.png");
    EXPECT_EQ(p.cell.name, expected[i].cell);
    EXPECT_EQ(p.x, expected[i].screen.x);
    EXPECT_EQ(p.y, expected[i].screen.y);
    EXPECT_EQ(p.cell.w, expected[i].screen.w);
    EXPECT_EQ(p.cell.h, expected[i].screen.h);
  }
}

TEST(MediaPlanks, TitleMenuPlanksStandApartEachWhereThePointerSelectsItsButton) {
  // Where the menu cells overlap, the pointer selects the last of these that it is over.
  const std::vector<std::string> hoverOrder = {"new game", "exit", "tutorial", "level select"};
  for (const char* file : {"buttons1b.png", "buttons2b.png"}) {
    SCOPED_TRACE(file);
    const std::vector<MenuButton> menu = TitleMenuOnScreen(file);
    for (const MenuButton& b : menu) ASSERT_GT(b.plank.w, 0) << b.cell << " has no plank";
    for (size_t i = 0; i < menu.size(); ++i) {
      for (size_t j = i + 1; j < menu.size(); ++j) {
        const ScreenRect &a = menu[i].plank, &b = menu[j].plank;
        const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << menu[i].cell << " and " << menu[j].cell << " overlap";
      }
    }
    for (const MenuButton& b : menu) {
      int elsewhere = 0;
      for (int y = b.plank.y; y < b.plank.y + b.plank.h; ++y) {
        for (int x = b.plank.x; x < b.plank.x + b.plank.w; ++x) {
          std::string selected;
          for (const std::string& name : hoverOrder) {
            for (const MenuButton& c : menu) {
              if (c.cell == name && c.screen.UnderPointer(x, y)) selected = name;
            }
          }
          elsewhere += selected != b.cell;
        }
      }
      EXPECT_EQ(elsewhere, 0) << "pixels of the " << b.cell << " plank select another button";
    }
  }
}

}  // namespace
}  // namespace kwz::test
