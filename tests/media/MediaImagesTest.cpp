// The generated pictures: their sizes, the cells the game cuts out of them, the clear
// gaps between cells, and the pictures that must join seamlessly when tiled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Layout.h"
#include "Media.h"
#include "media/MediaFiles.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

struct Rect {
  int x, y, w, h;
};

struct Expected {
  std::string file;
  int width, height;  // 0: any size that holds the cells
  std::vector<Rect> cells;
};

// The cells as the game's code cuts them, written out here on their own so that a
// slip in the generator's table shows.
std::vector<Expected> ExpectedImages() {
  std::vector<Rect> sprites;
  for (int row = 0; row < 2; ++row) {
    for (int x : {0, 65, 130}) sprites.push_back({x, row * 97, 64, 96});
  }
  for (int x = 0; x <= 175; x += 25) sprites.push_back({x, 194, 24, 24});   // orbs, white rest cell
  for (int x = 225; x <= 425; x += 25) sprites.push_back({x, 194, 24, 24}); // white orb breaking
  for (int x = 0; x <= 300; x += 25) sprites.push_back({x, 219, 24, 24});   // burning
  sprites.push_back({325, 219, 24, 24});                                     // chest
  sprites.push_back({375, 219, 24, 24});                                     // tornado
  for (int x : {0, 25, 50}) sprites.push_back({x, 244, 24, 24});             // fireball
  sprites.push_back({0, 333, 24, 24});                                       // cursor
  for (int y = 670; y <= 870; y += 40) sprites.push_back({0, y, 100, 40});  // Restart, Exit
  sprites.push_back({888, 512, 132, 480});                                   // panel
  const std::vector<Rect> menu = {{252, 72, 162, 62}, {268, 145, 132, 54}, {236, 216, 200, 64}, {242, 282, 182, 64}};
  const std::vector<Rect> text = {{170, 0, 140, 70},  {170, 72, 140, 70},  {138, 144, 206, 76}, {120, 296, 261, 66},
                                  {30, 228, 32, 57},  {62, 230, 41, 55},   {104, 228, 43, 55},  {148, 228, 45, 53},
                                  {192, 228, 43, 54}, {234, 228, 43, 54},  {278, 228, 43, 55},  {321, 228, 43, 55},
                                  {364, 228, 42, 57}, {408, 228, 42, 57}};
  return {{"sprites.png", 0, 0, sprites},
          {"buttons1b.png", 0, 0, menu},
          {"buttons2b.png", 0, 0, menu},
          {"backok1.png", 0, 0, {{272, 228, 132, 64}, {294, 336, 90, 58}}},
          {"text.png", 0, 0, text},
          {"titlescreen.png", 640, 480, {{0, 0, 640, 480}}},
          {"splash.png", 640, 480, {{0, 0, 640, 480}}},
          {"fade.png", 640, 480, {{0, 0, 640, 480}}},
          {"clouds.png", 300, 300, {}}};
}

class MediaImages : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    media::WriteSpriteSheet(dir_->path());
    media::WriteScreens(dir_->path());
    media::WriteTextSheet(dir_->path());
    media::WriteBoards(dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static Picture Read(const std::string& file) { return ReadPng(dir_->path() / file); }
  static std::vector<std::string> Boards() {
    std::vector<std::string> boards;
    for (const auto& entry : std::filesystem::directory_iterator(dir_->path())) {
      const std::string name = entry.path().filename().string();
      const Picture p = ReadPng(entry.path());
      if (p.width == 510 && p.height == 960) boards.push_back(name);
    }
    std::sort(boards.begin(), boards.end());
    return boards;
  }
  static TempDir* dir_;
};

TempDir* MediaImages::dir_ = nullptr;

bool Inside(const std::vector<Rect>& cells, int x, int y) {
  for (const Rect& r : cells) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

// Mean difference of colour between two rows (or columns) of a picture.
double LineDifference(const Picture& p, bool rows, int a, int b) {
  double sum = 0;
  const int n = rows ? p.width : p.height;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 4; ++c) {
      sum += rows ? std::abs(p.Channel(i, a, c) - p.Channel(i, b, c)) : std::abs(p.Channel(a, i, c) - p.Channel(b, i, c));
    }
  }
  return sum / (n * 4.0);
}

// How far the wrap-around seam stands out from the picture's ordinary line-to-line change.
void ExpectSeamless(const Picture& p, bool rows, const std::string& what) {
  const int n = rows ? p.height : p.width;
  double typical = 0;
  for (int i = 0; i + 1 < n; ++i) typical += LineDifference(p, rows, i, i + 1);
  typical /= (n - 1);
  const double seam = LineDifference(p, rows, n - 1, 0);
  EXPECT_LE(seam, 3 * typical + 1.5) << what << (rows ? " top/bottom" : " left/right") << " seam " << seam
                                     << " against typical " << typical;
}

TEST_F(MediaImages, EveryCellHoldsAPictureAndEveryGapStaysClear) {
  for (const Expected& e : ExpectedImages()) {
    SCOPED_TRACE(e.file);
    const Picture p = Read(e.file);
    ASSERT_GT(p.width, 0) << "missing or unreadable";
    if (e.width) {
      EXPECT_EQ(p.width, e.width);
      EXPECT_EQ(p.height, e.height);
    }
    for (const Rect& r : e.cells) {
      ASSERT_LE(r.x + r.w, p.width);
      ASSERT_LE(r.y + r.h, p.height);
      int visible = 0;
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) visible += p.Alpha(x, y) >= 24;
      }
      EXPECT_GE(visible, std::min(12, r.w * r.h / 20)) << "cell at " << r.x << "," << r.y << " is empty";
    }
    if (e.cells.size() > 1) {
      int stray = 0;
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) stray += !Inside(e.cells, x, y) && p.Alpha(x, y) != 0;
      }
      EXPECT_EQ(stray, 0) << "pixels drawn outside every cell";
    }
  }
}

TEST_F(MediaImages, DigitsLeaveTheColumnsTheyShareEmpty) {
  const Picture p = Read("text.png");
  ASSERT_GT(p.width, 0);
  // "4" ends and "5" starts on column 192; "5" ends and "6" starts on column 234.
  for (int x : {192, 234}) {
    for (int y = 228; y < 285; ++y) EXPECT_EQ(p.Alpha(x, y), 0) << "column " << x << " row " << y;
  }
}

TEST_F(MediaImages, FullScreenPicturesAndBoardsAreOpaque) {
  std::vector<std::string> files = {"titlescreen.png", "splash.png", "fade.png"};
  for (const std::string& b : Boards()) files.push_back(b);
  for (const std::string& file : files) {
    const Picture p = Read(file);
    int clear = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) clear += p.Alpha(x, y) != 255;
    }
    EXPECT_EQ(clear, 0) << file;
  }
}

// Mean brightness (sum of the three colour channels) over the pixels of `p` for which
// `take` holds.
template <typename Take>
double MeanBrightness(const Picture& p, Take take) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!take(x, y)) continue;
      sum += p.Channel(x, y, 0) + p.Channel(x, y, 1) + p.Channel(x, y, 2);
      ++n;
    }
  }
  return n ? sum / n : 0;
}

TEST_F(MediaImages, SplashLinkPanelFillsTheAreaTheGameOpensTheGuideFrom) {
  // The game opens its guide on a press at x 68..316, y 322..400 (edges inside).
  const Picture p = Read("splash.png");
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  const Rect link{68, 322, 249, 79};
  auto within = [](const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  // The panel's core, its four edge strips (just inside the area) and a ring just outside.
  const Rect core{link.x + 12, link.y + 12, link.w - 24, link.h - 24};
  const Rect grown{link.x - 8, link.y - 8, link.w + 16, link.h + 16};
  const double inside = MeanBrightness(p, [&](int x, int y) { return within(core, x, y); });
  const double outside = MeanBrightness(p, [&](int x, int y) { return within(grown, x, y) && !within(link, x, y); });
  EXPECT_GT(inside, outside * 1.5) << "the panel should stand out from the glade around it";
  const Rect edges[] = {{link.x + 4, link.y + 20, 6, 40},
                        {link.x + link.w - 10, link.y + 20, 6, 40},
                        {link.x + 40, link.y + 6, 160, 4},
                        {link.x + 40, link.y + link.h - 10, 160, 4}};
  for (const Rect& e : edges) {
    const double edge = MeanBrightness(p, [&](int x, int y) { return within(e, x, y); });
    EXPECT_GT(edge, outside * 1.2) << "the panel should reach the edge strip at " << e.x << "," << e.y
                                   << " so that all of it is clickable";
  }
}

TEST_F(MediaImages, SplashShowsItsGuidePlankWithNothingPaintedOverIt) {
  // The plank drawn alone: wherever it is opaque, the picture must show it unchanged
  // (no pointer or other figure on top).
  media::Surface alone(640, 480);
  media::DrawPlanks(alone.cr(), "splash.png");
  alone.WritePng(dir_->path() / "plank-alone.png");
  const Picture plank = Read("plank-alone.png"), splash = Read("splash.png");
  ASSERT_EQ(splash.width, 640);
  int opaque = 0, covered = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (plank.Alpha(x, y) != 255) continue;
      ++opaque;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(plank.Channel(x, y, c) - splash.Channel(x, y, c)) > 2) {
          ++covered;
          break;
        }
      }
    }
  }
  EXPECT_GT(opaque, 200 * 60);
  EXPECT_EQ(covered, 0) << "pixels of the guide plank painted over";
}

TEST_F(MediaImages, PlanksLeaveTheRestOfTheirCellsClear) {
  for (const media::Plank& plank : media::Planks()) {
    if (plank.file == "splash.png") continue;  // an opaque picture
    const media::Cell& cell = media::CellNamed(media::SheetNamed(plank.file), plank.area.name);
    const Picture p = Read(plank.file);
    ASSERT_GT(p.width, 0) << plank.file;
    const Rect area{plank.area.x, plank.area.y, plank.area.w, plank.area.h};
    int stray = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
      for (int x = cell.x; x < cell.x + cell.w; ++x) stray += !Inside({area}, x, y) && p.Alpha(x, y) != 0;
    }
    EXPECT_EQ(stray, 0) << plank.file << " " << plank.area.name << ": pixels drawn beside the plank";
  }
}

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Luminance(int r, int g, int b) {
  const auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(MediaContrast, LuminanceAndContrastFollowTheWcagFormulas) {
  EXPECT_NEAR(Contrast(Luminance(255, 255, 255), Luminance(0, 0, 0)), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Luminance(0, 0, 200), Luminance(255, 255, 255)), 11.45, 0.01);
  EXPECT_NEAR(Luminance(128, 128, 128), 0.2158, 0.0001);
}

TEST_F(MediaImages, InitialsStandOutFromThePanelBehindThem) {
  // The panel is drawn at the screen's top-left corner from sprites.png (888, 512). After
  // a game the initials of the top five are edited in place: rows with tops at
  // y = 25 + 15 i (i 1..5), letters at x 20, 28 and 36 in Arial bold, the selected one
  // at 9 points (12 pixels: at most 12 wide and 15 tall) in blue (0, 0, 200), the others
  // in white. Every pixel that a letter may cover must set both colours off by 3:1.
  const Picture p = Read("sprites.png");
  ASSERT_GE(p.width, 1020);
  const double blue = Luminance(0, 0, 200), white = 1.0;
  double worstBlue = 21, worstWhite = 21;
  int worstX = 0, worstY = 0;
  for (int y = 25 + 15; y < 25 + 15 * 5 + 15; ++y) {
    for (int x = 20; x < 36 + 12; ++x) {
      const int px = 888 + x, py = 512 + y;
      ASSERT_EQ(p.Alpha(px, py), 255);
      const double l = Luminance(p.Channel(px, py, 2), p.Channel(px, py, 1), p.Channel(px, py, 0));
      if (Contrast(l, blue) < worstBlue) worstBlue = Contrast(l, blue), worstX = x, worstY = y;
      worstWhite = std::min(worstWhite, Contrast(l, white));
    }
  }
  EXPECT_GE(worstBlue, 3.0) << "the selected initial against the panel at " << worstX << "," << worstY;
  EXPECT_GE(worstWhite, 3.0) << "the other initials against the panel";
}

TEST_F(MediaImages, BoardsJoinTopToBottomAndCloudsJoinEveryWay) {
  const std::vector<std::string> boards = Boards();
  EXPECT_GE(boards.size(), 6u) << "at least six board pictures of 510 x 960";
  for (const std::string& b : boards) ExpectSeamless(Read(b), true, b);
  const Picture clouds = Read("clouds.png");
  ASSERT_EQ(clouds.width, 300);
  ASSERT_EQ(clouds.height, 300);
  ExpectSeamless(clouds, true, "clouds");
  ExpectSeamless(clouds, false, "clouds");
  int soft = 0, solid = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      soft += clouds.Alpha(x, y) > 0 && clouds.Alpha(x, y) < 255;
      solid += clouds.Alpha(x, y) == 255;
    }
  }
  EXPECT_GT(soft, 300 * 300 / 4) << "clouds should be soft, see-through shapes";
  EXPECT_EQ(solid, 0);
}

TEST_F(MediaImages, HighlightedMenuButtonsDifferFromTheRestingOnes) {
  const Picture rest = Read("buttons1b.png"), lit = Read("buttons2b.png");
  ASSERT_EQ(rest.argb.size(), lit.argb.size());
  const Expected menu = ExpectedImages()[1];
  for (const Rect& r : menu.cells) {
    int differ = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) differ += rest.argb[size_t(y) * rest.width + x] != lit.argb[size_t(y) * lit.width + x];
    }
    EXPECT_GT(differ, r.w * r.h / 4) << "button at " << r.x << "," << r.y;
  }
}

TEST_F(MediaImages, ContactSheetShowsEveryImage) {
  const auto preview = dir_->path() / "preview" / "media-preview.png";
  media::WritePreview(dir_->path(), preview);
  const Picture p = ReadPng(preview);
  EXPECT_GE(p.width, 1024 + 640);
  EXPECT_GE(p.height, 1024 + 480);
}

}  // namespace
}  // namespace kwz::test
