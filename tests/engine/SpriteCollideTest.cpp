// Sprite collision: the shapes taken from the records, the pair tests at their edges, who
// takes part in a scan, the scan order and the marks of the Array members.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <kwz210/Sprite.h>
#include <kwz210/SpriteCollide.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class SpriteCollideTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    detail::MakeService<Sprite>()->Init(10);
    collide = detail::MakeService<SpriteCollide>();
  }
  void TearDown() override { SpriteLayer() = SpriteState{}; }

  // Switches a sprite on with a w x h cell and its default shape, as activating it does.
  SpriteRecord& Place(int32_t sprite, float x, float y, int32_t w = 10, int32_t h = 10, bool topLeft = true) {
    SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
    r.Width = w;
    r.Height = h;
    r.X = x;
    r.Y = y;
    r.OriginTopLeft = topLeft;
    r.Enabled = 1;
    ResetSpriteRecord(sprite);
    return r;
  }

  std::shared_ptr<SpriteCollide> collide;
};

void ExpectArea(const KWZCollideArea& a, float x, float y, float w, float h, bool circle, float radius) {
  EXPECT_FLOAT_EQ(a.Xpos, x);
  EXPECT_FLOAT_EQ(a.Ypos, y);
  EXPECT_FLOAT_EQ(a.Width, w);
  EXPECT_FLOAT_EQ(a.Height, h);
  EXPECT_EQ(a.IsCircle, circle);
  EXPECT_FLOAT_EQ(a.Radius, radius);
}

TEST_F(SpriteCollideTest, BoxesThatShareAPixelCollideAndBoxesThatTouchDoNot) {
  struct Case {
    float x, y;
    int32_t expected;
  };
  const Case cases[] = {
      {9, 0, 2}, {10, 0, 0}, {-9, 0, 2}, {-10, 0, 0}, {0, 9, 2}, {0, 10, 0}, {9, 9, 2}, {9, -10, 0},
  };
  for (const Case& c : cases) {
    Place(1, 0, 0);
    Place(2, c.x, c.y);
    EXPECT_EQ(collide->Check(1, 1, 10), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(collide->Check(2, 1, 10), c.expected == 0 ? 0 : 1) << c.x << ", " << c.y;
  }
}

TEST_F(SpriteCollideTest, BoxOfACentredSpriteStartsHalfACellBackAndScales) {
  SpriteRecord& r = Place(1, 50, 50, 10, 10, false);
  ExpectArea(collide->GetArea(1), 45, 45, 10, 10, false, 0);
  r.Scaled = 2;
  ExpectArea(collide->GetArea(1), 40, 40, 20, 20, false, 0);
  // The area is reported also for a sprite that takes part in nothing.
  r.Enabled = 0;
  r.CollideEnabled = false;
  ExpectArea(collide->GetArea(1), 40, 40, 20, 20, false, 0);
}

TEST_F(SpriteCollideTest, BoxOffsetsCountFromTheCellCornerNotTheBoxCentre) {
  SpriteRecord& r = Place(1, 100, 100, 16, 16, false);
  r.CollideEnabled = false;
  collide->SetAsBox(1, 4, 4, 8, 8);
  EXPECT_TRUE(r.CollideEnabled);
  EXPECT_FLOAT_EQ(r.CollideRadius, 8.0f);  // the radius stays for the circle checks
  ExpectArea(collide->GetArea(1), 96, 96, 8, 8, false, 0);
  // Half the cell, not half the box.
  collide->SetAsBox(1, 0, 0, 4, 2);
  ExpectArea(collide->GetArea(1), 92, 92, 4, 2, false, 0);
  // The axis scales stretch offsets, the cell's half and the box alike.
  r.XScaled = 2;
  ExpectArea(collide->GetArea(1), 84, 92, 8, 2, false, 0);
}

TEST_F(SpriteCollideTest, CircleCentreFollowsPositionAndOffsetsWhateverTheOrigin) {
  SpriteRecord& r = Place(1, 20, 30, 32, 16);
  collide->SetAsCircle(1, 6);
  EXPECT_TRUE(r.CollideAsCircle);
  EXPECT_FLOAT_EQ(r.CollideWidth, 32.0f);  // the box stays for the box checks
  EXPECT_FLOAT_EQ(r.CollideHeight, 16.0f);
  ExpectArea(collide->GetArea(1), 20, 30, 0, 0, true, 6);

  collide->SetAsCircle(1, 6, 16, 8);
  ExpectArea(collide->GetArea(1), 36, 38, 0, 0, true, 6);
  // A centred sprite's circle is not moved back by half its cell.
  r.OriginTopLeft = false;
  ExpectArea(collide->GetArea(1), 36, 38, 0, 0, true, 6);
  // An axis scale moves the centre only; the overall scale also sizes the radius.
  r.XScaled = 2;
  ExpectArea(collide->GetArea(1), 52, 38, 0, 0, true, 6);
  r.XScaled = 1;
  r.Scaled = 2;
  ExpectArea(collide->GetArea(1), 52, 46, 0, 0, true, 12);
}

TEST_F(SpriteCollideTest, CirclesThatTouchCollide) {
  Place(1, 0, 0);
  Place(2, 10, 0);
  collide->SetAsCircle(1, 5);
  collide->SetAsCircle(2, 5);
  EXPECT_EQ(collide->Check(1, 1, 2), 2);
  SpriteLayer().SpriteTable[2].X = 10.01f;
  EXPECT_EQ(collide->Check(1, 1, 2), 0);
}

TEST_F(SpriteCollideTest, CircleAgainstBoxNeedsTheNearestPointStrictlyInside) {
  Place(1, 100, 0);  // box 100..110 across
  Place(2, 95, 5);
  collide->SetAsCircle(2, 5);
  // Exactly the radius away from the left edge: no hit, whichever sprite asks.
  EXPECT_EQ(collide->Check(2, 1, 10), 0);
  EXPECT_EQ(collide->Check(1, 1, 10), 0);
  SpriteLayer().SpriteTable[2].X = 95.5f;
  EXPECT_EQ(collide->Check(2, 1, 10), 1);
  EXPECT_EQ(collide->Check(1, 1, 10), 2);
  // Against a circle the box reaches to left + width (110), a pixel past its last column.
  SpriteLayer().SpriteTable[2].X = 114.5f;
  EXPECT_EQ(collide->Check(1, 1, 10), 2);
}

TEST_F(SpriteCollideTest, LowestCollidingIndexWinsAndTheSpriteItselfIsNeverReported) {
  for (int32_t i = 1; i <= 10; ++i) Place(i, 1000.0f * i, 0);
  Place(3, 0, 0);
  Place(5, 5, 5);
  Place(7, 2, 2);
  EXPECT_EQ(collide->Check(3, 1, 10), 5);
  EXPECT_EQ(collide->Check(3, 6, 10), 7);
  EXPECT_EQ(collide->Check(3, 3, 3), 0);
  EXPECT_EQ(collide->Check(7, 1, 10), 3);
  EXPECT_EQ(collide->Check(3, 10, 1), 0);  // an upside-down range is empty
}

TEST_F(SpriteCollideTest, OnlySpritesThatAreOnAndEnabledTakePart) {
  SpriteRecord& a = Place(1, 0, 0);
  SpriteRecord& b = Place(2, 0, 0);
  Place(3, 0, 0);
  b.Enabled = 0;
  EXPECT_EQ(collide->Check(1, 1, 10), 3);  // the overlapping sprite that is off is passed over
  b.Enabled = 1;
  collide->Enabled(2, false);
  EXPECT_FALSE(collide->Enabled(2));
  EXPECT_EQ(collide->Check(1, 1, 10), 3);
  collide->Enabled(2, true);
  EXPECT_TRUE(collide->Enabled(2));
  EXPECT_EQ(collide->Check(1, 1, 10), 2);

  a.Enabled = 0;
  EXPECT_EQ(collide->Check(1, 1, 10), 0);
  EXPECT_FALSE(collide->IsOverBox(1, 0, 0, 10, 10));
  a.Enabled = 1;
  collide->Enabled(1, false);
  EXPECT_EQ(collide->Check(1, 1, 10), 0);
  EXPECT_EQ(collide->CheckBoxes(1, 1, 10), 0);
  EXPECT_EQ(collide->CheckCircles(1, 1, 10), 0);
  EXPECT_FALSE(collide->IsOverCircle(1, 5, 5, 5));
}

TEST_F(SpriteCollideTest, BoxAndCircleChecksTakeEveryShapeAsTheirOwnKind) {
  // Two 20 x 20 cells whose boxes overlap by a pixel but whose small circles lie far apart.
  Place(1, 0, 0, 20, 20);
  Place(2, 19, 19, 20, 20);
  collide->SetAsCircle(1, 2);
  collide->SetAsCircle(2, 2);
  EXPECT_EQ(collide->Check(1, 1, 2), 0);
  EXPECT_EQ(collide->CheckBoxes(1, 1, 2), 2);
  EXPECT_EQ(collide->CheckCircles(1, 1, 2), 0);

  // Boxes that only touch; the default circles (half the cell, about the corners) touch too.
  Place(3, 100, 100, 20, 20);
  Place(4, 120, 100, 20, 20);
  EXPECT_EQ(collide->Check(3, 3, 4), 0);
  EXPECT_EQ(collide->CheckBoxes(3, 3, 4), 0);
  EXPECT_EQ(collide->CheckCircles(3, 3, 4), 4);
}

TEST_F(SpriteCollideTest, ArrayMembersRewriteTheWholeRangeAndNothingElse) {
  for (int32_t i = 1; i <= 10; ++i) Place(i, 1000.0f * i, 0);
  Place(3, 0, 0);
  Place(7, 5, 5);
  std::vector<uint8_t> marks(12, 9);
  EXPECT_TRUE(collide->CheckArray(3, 1, 10, marks));
  const std::vector<uint8_t> expected = {9, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 9};
  EXPECT_EQ(marks, expected);
  EXPECT_TRUE(collide->CheckBoxesArray(3, 1, 10, marks));
  EXPECT_EQ(marks, expected);
  EXPECT_TRUE(collide->CheckCirclesArray(3, 1, 10, marks));
  EXPECT_EQ(marks, expected);

  std::vector<uint8_t> none(12, 9);
  EXPECT_FALSE(collide->CheckArray(3, 4, 6, none));
  EXPECT_EQ(none, (std::vector<uint8_t>{9, 9, 9, 9, 0, 0, 0, 9, 9, 9, 9, 9}));

  // A sprite that takes part in nothing leaves the array as it was.
  SpriteLayer().SpriteTable[3].Enabled = 0;
  std::vector<uint8_t> kept(12, 9);
  EXPECT_FALSE(collide->CheckArray(3, 1, 10, kept));
  EXPECT_FALSE(collide->CheckCirclesArray(3, 1, 10, kept));
  EXPECT_EQ(kept, std::vector<uint8_t>(12, 9));
}

TEST_F(SpriteCollideTest, IsOverTestsTheSpriteAgainstAGivenShape) {
  Place(1, 0, 0);  // box 0..9
  EXPECT_TRUE(collide->IsOverBox(1, 9, 9, 5, 5));
  EXPECT_FALSE(collide->IsOverBox(1, 10, 0, 5, 5));
  // The given circle meets the box through its nearest point, strictly.
  EXPECT_FALSE(collide->IsOverCircle(1, -5, 5, 5));
  EXPECT_TRUE(collide->IsOverCircle(1, -4.5f, 5, 5));

  Place(2, 50, 50);
  collide->SetAsCircle(2, 5);
  EXPECT_TRUE(collide->IsOverCircle(2, 60, 50, 5));  // touching
  EXPECT_FALSE(collide->IsOverCircle(2, 60.01f, 50, 5));
  EXPECT_FALSE(collide->IsOverBox(2, 55, 40, 10, 20));  // the edge exactly a radius away
  EXPECT_TRUE(collide->IsOverBox(2, 54.5f, 40, 10, 20));
  // The given shapes are not scaled with the sprite.
  SpriteLayer().SpriteTable[2].Scaled = 2;
  EXPECT_TRUE(collide->IsOverBox(2, 55, 40, 10, 20));
  EXPECT_FALSE(collide->IsOverBox(2, 60, 40, 10, 20));
}

TEST_F(SpriteCollideTest, IndexesOutsideTheTableRaiseErrorNine) {
  Place(1, 0, 0);
  Place(10, 0, 0);
  std::vector<uint8_t> marks(11, 9);
  std::vector<uint8_t> shortMarks(10, 9);
  EXPECT_EQ(RaisedNumber([&] { collide->Check(0, 1, 10); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->Check(11, 1, 10); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->Check(1, 0, 10); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->CheckBoxes(1, 1, 11); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->CheckCircles(1, -1, 2); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->GetArea(11); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->SetAsBox(11, 0, 0, 1, 1); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->SetAsCircle(-3, 1); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->Enabled(0, true); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->IsOverBox(12, 0, 0, 1, 1); }), 9);
  EXPECT_EQ(RaisedNumber([&] { collide->CheckArray(1, 1, 11, marks); }), 9);
  // An array too short for the range is refused before any entry is written.
  EXPECT_EQ(RaisedNumber([&] { collide->CheckArray(1, 1, 10, shortMarks); }), 9);
  EXPECT_EQ(shortMarks, std::vector<uint8_t>(10, 9));
  EXPECT_EQ(marks, std::vector<uint8_t>(11, 9));
  // An empty range reads nothing, so its bounds do not matter.
  EXPECT_EQ(collide->Check(1, 50, -50), 0);
  EXPECT_FALSE(collide->CheckArray(1, 50, -50, shortMarks));

  SpriteLayer() = SpriteState{};
  EXPECT_EQ(RaisedNumber([&] { collide->Check(1, 1, 1); }), 9);
}

}  // namespace
}  // namespace kwz
