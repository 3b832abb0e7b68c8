// The frame's place in a window of any size, and a window pixel back in frame pixels.
#include "platform/Letterbox.h"

#include <gtest/gtest.h>

#include <limits>

namespace kwz::platform {
namespace {

TEST(Letterbox, TheFrameFitsWithItsAspectKeptCentredOnWholePixels) {
  struct Case {
    int32_t windowW, windowH;
    int32_t x, y, w, h;
    bool whole;
  };
  const Case cases[] = {
      {640, 480, 0, 0, 640, 480, true},       // its own size
      {1280, 960, 0, 0, 1280, 960, true},     // twice
      {1280, 1000, 0, 20, 1280, 960, true},   // maximised under a title bar: bars above and below
      {1000, 480, 180, 0, 640, 480, true},    // wide: bars left and right
      {641, 480, 0, 0, 640, 480, true},       // an odd pixel over goes to the right
      {800, 600, 0, 0, 800, 600, false},      // 1.25
      {1920, 1080, 240, 0, 1440, 1080, false},  // 2.25
      {1279, 959, 0, 0, 1279, 959, false},    // just under twice
      {320, 480, 0, 120, 320, 240, false},    // narrow: half the size, bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
    const Letterbox box = FitFrame(640, 480, c.windowW, c.windowH);
    EXPECT_EQ(box.X, c.x);
    EXPECT_EQ(box.Y, c.y);
    EXPECT_EQ(box.Width, c.w);
    EXPECT_EQ(box.Height, c.h);
    EXPECT_EQ(box.WholeScale, c.whole);
  }
}

TEST(Letterbox, NoRoomGivesAnEmptyBoxAndAHugeWindowNoOverflow) {
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 480}, std::pair{640, -1}}) {
    EXPECT_TRUE(FitFrame(640, 480, w, h).Empty()) << w << "x" << h;
  }
  EXPECT_TRUE(FitFrame(0, 480, 640, 480).Empty());
  const int32_t most = std::numeric_limits<int32_t>::max();
  const Letterbox huge = FitFrame(640, 480, most, most);
  EXPECT_FALSE(huge.Empty());
  EXPECT_LE(huge.Width, most);
  EXPECT_GE(huge.X, 0);
  EXPECT_GE(huge.Y, 0);
  EXPECT_LE(static_cast<int64_t>(huge.Y) + huge.Height, most);
}

TEST(Letterbox, WindowPixelsMapToTheFramePixelShownThereAndClampToItsEdges) {
  struct Case {
    int32_t windowW, windowH;
    int32_t x, y;
    float frameX, frameY;
  };
  const Case cases[] = {
      {1280, 1000, 0, 20, 0, 0},        // whole scale 2, bars of 20 above and below
      {1280, 1000, 3, 25, 1, 2},
      {1280, 1000, 1279, 979, 639, 479},
      {1280, 1000, 600, 5, 300, 0},     // on the top bar: the frame's top edge
      {1280, 1000, 600, 995, 300, 479}, // on the bottom bar
      {1280, 1000, -40, 2000, 0, 479},  // outside the window (a drag that left it)
      {800, 600, 4, 4, 3, 3},           // 1.25: window pixel 4 lies in frame pixel 3
      {800, 600, 5, 5, 4, 4},
      {800, 600, 799, 599, 639, 479},
      {1920, 1080, 240, 0, 0, 0},       // 2.25, bars left and right
      {1920, 1080, 1679, 1079, 639, 479},
      {1920, 1080, 100, 540, 0, 240},
      {640, 480, 17, 33, 17, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y);
    float fx = -1, fy = -1;
    WindowToFramePoint(FitFrame(640, 480, c.windowW, c.windowH), 640, 480, c.x, c.y, fx, fy);
    EXPECT_EQ(fx, c.frameX);
    EXPECT_EQ(fy, c.frameY);
  }
  // A window with no room: the point is only kept inside the frame.
  float fx = -1, fy = -1;
  WindowToFramePoint(FitFrame(640, 480, 0, 0), 640, 480, 700, -3, fx, fy);
  EXPECT_EQ(fx, 639);
  EXPECT_EQ(fy, 0);
}

}  // namespace
}  // namespace kwz::platform
