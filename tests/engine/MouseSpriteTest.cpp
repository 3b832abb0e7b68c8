// The mouse over sprites: box and circle collision areas, scales, origins, the map's
// camera and view offset, and the order of the search.
#include <gtest/gtest.h>

#include <kwz210/Error.h>
#include <kwz210/Mouse.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "RaisedError.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {
namespace {

// Writes sprite records straight into the shared sprite table, places the mouse and checks which
// sprite number a search returns, with 0 for none. SetUp gives each test a table of sprites 1 to 4
// and a map camera at zero, and a test then switches on the sprites it needs. No frame is run, so
// a search sees the position exactly as it was set.
class MouseSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer().SpriteTable.Reset(4);
    State().MapView.X = State().MapView.Y = 0;
    State().MapView.ScreenX = State().MapView.ScreenY = 0;
  }
  // The table and the map view outlive the fixture, so values left here would shift hit tests that
  // run later.
  void TearDown() override {
    SpriteLayer().SpriteTable.Reset(0);
    State().MapView.X = State().MapView.Y = 0;
    State().MapView.ScreenX = State().MapView.ScreenY = 0;
  }

  // A sprite on, top-left origin, unscaled, with a box collision area.
  static SpriteRecord& BoxSprite(int32_t i, float x, float y, float w, float h) {
    SpriteRecord& r = SpriteLayer().SpriteTable[i];
    r.Enabled = 1;
    r.OriginTopLeft = true;
    r.X = x;
    r.Y = y;
    r.Width = static_cast<int32_t>(w);
    r.Height = static_cast<int32_t>(h);
    r.XScaled = r.YScaled = r.Scaled = 1;
    r.CollideEnabled = true;
    r.CollideWidth = w;
    r.CollideHeight = h;
    // The reference is to the table's own record, so later changes through it count in the next
    // search.
    return r;
  }

  void MouseAt(float x, float y) {
    mouse_->X(x);
    mouse_->Y(y);
  }

  std::shared_ptr<Mouse> mouse_ = detail::MakeService<Mouse>();
};

TEST_F(MouseSpriteTest, ABoxAreaWithOffsetsAndScales) {
  SpriteRecord& r = BoxSprite(2, 100, 50, 20, 10);
  r.CollideXOffset = 5;
  r.CollideYOffset = 2;
  // Top-left origin: the area covers x 105..124, y 52..61.
  const std::pair<float, float> hits[] = {{105, 52}, {124, 61}};
  // The right and bottom edges are exclusive: 105 + 20 = 125 and 52 + 10 = 62 already miss.
  const std::pair<float, float> misses[] = {{104, 52}, {125, 52}, {105, 62}};
  for (auto [x, y] : hits) {
    MouseAt(x, y);
    EXPECT_EQ(mouse_->IsOverSprite(), 2) << x << "," << y;
  }
  for (auto [x, y] : misses) {
    MouseAt(x, y);
    EXPECT_EQ(mouse_->IsOverSprite(), 0) << x << "," << y;
  }
  // Centred, x scale 2 and uniform scale 0.5: left = 5 + 100 - 20 * 2 * 0.5 / 2 = 95,
  // top = 2 + 50 - 10 * 1 * 0.5 / 2 = 49.5, width 20, height 5.
  r.OriginTopLeft = false;
  r.XScaled = 2;
  r.Scaled = 0.5f;
  // The scaled area runs from x 95 up to but not including 115, so 114 is the last column hit.
  MouseAt(95, 50);
  EXPECT_EQ(mouse_->IsOverSprite(), 2);
  MouseAt(114, 53);
  EXPECT_EQ(mouse_->IsOverSprite(), 2);
  MouseAt(115, 50);
  EXPECT_EQ(mouse_->IsOverSprite(), 0);
  MouseAt(94, 50);
  EXPECT_EQ(mouse_->IsOverSprite(), 0);
}

TEST_F(MouseSpriteTest, ACircleSitsOnThePositionWithoutItsOffsets) {
  SpriteRecord& r = BoxSprite(1, 200, 200, 32, 32);
  r.CollideAsCircle = true;
  r.CollideRadius = 10;
  r.CollideXOffset = 50;
  r.Scaled = 2;  // radius 20
  MouseAt(218, 200);
  EXPECT_EQ(mouse_->IsOverSprite(), 1);
  // The bound is strict: a distance of exactly 20 misses.
  MouseAt(220, 200);
  EXPECT_EQ(mouse_->IsOverSprite(), 0);
  // An applied offset would put the centre at x 250, right under the mouse.
  MouseAt(250, 200);
  EXPECT_EQ(mouse_->IsOverSprite(), 0) << "the offset is not applied";
}

TEST_F(MouseSpriteTest, SpritesOffOrWithoutCollisionAreNeverHit) {
  BoxSprite(1, 0, 0, 50, 50).Enabled = 0;
  BoxSprite(3, 0, 0, 50, 50).CollideEnabled = false;
  MouseAt(10, 10);
  EXPECT_EQ(mouse_->IsOverSprite(), 0);
  BoxSprite(4, 0, 0, 50, 50);
  EXPECT_EQ(mouse_->IsOverSprite(), 4);
}

TEST_F(MouseSpriteTest, TheLowestNumberWinsAndARangeSearchesOnlyItself) {
  BoxSprite(2, 0, 0, 50, 50);
  BoxSprite(3, 0, 0, 50, 50);
  MouseAt(10, 10);
  EXPECT_EQ(mouse_->IsOverSprite(), 2);
  EXPECT_EQ(mouse_->IsOverSpriteRange(3, 4), 3);
  // With first above last no number is looked up, so 5, past the table's end, raises nothing.
  EXPECT_EQ(mouse_->IsOverSpriteRange(5, 3), 0) << "an empty range tests nothing";
  EXPECT_EQ(mouse_->IsOverSpriteRange(4, 4), 0);
}

TEST_F(MouseSpriteTest, TheMapCameraMovesThePointAndOnlyIsOverSpriteTakesTheViewOffset) {
  BoxSprite(1, 500, 300, 10, 10);
  State().MapView.X = 480;
  State().MapView.Y = 290;
  State().MapView.ScreenX = 16;
  State().MapView.ScreenY = 8;
  MouseAt(20, 10);  // world 500, 300 without the view offset; 484, 292 with it
  EXPECT_EQ(mouse_->IsOverSpriteRange(1, 1), 1);
  EXPECT_EQ(mouse_->IsOverSprite(), 0);
  // Taking off the view offset and adding the camera gives 36 - 16 + 480 = 500 and 18 - 8 + 290 =
  // 300, the sprite's corner.
  MouseAt(36, 18);
  EXPECT_EQ(mouse_->IsOverSprite(), 1);
}

TEST_F(MouseSpriteTest, SpritesOutsideTheTableRaiseError9) {
  MouseAt(10, 10);
  // Valid numbers are 1 to 4, and one bad end is enough: 0..1 and 4..5 each hold a valid number
  // too.
  for (auto [first, last] : {std::pair{0, 1}, std::pair{4, 5}, std::pair{-3, -1}}) {
    EXPECT_EQ(RaisedNumber([&] { mouse_->IsOverSpriteRange(first, last); }), 9) << first << ".." << last;
  }
  SpriteLayer().SpriteTable.Reset(0);
  EXPECT_EQ(mouse_->IsOverSprite(), 0) << "an empty table holds no sprite";
}

}  // namespace
}  // namespace kwz::test
