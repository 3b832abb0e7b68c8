// The engines that move about a centre or another sprite: the orbits and swings, the
// latches and the billboards, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"

namespace kwz {
namespace {

using test::RaisedNumber;

constexpr double kPi = 3.14159265358979;

class MoveEngineOrbitTest : public test::MoveEngineFixture {
 protected:
  // A sprite without a cell, so its direction codes point from its very position.
  SpriteRecord& Point(int32_t sprite, float x, float y) { return Place(sprite, x, y, 0); }
};

// StartAngle is a compass angle taken whole: 0 the top of the circle, 90 the right. The
// first step shows the start; OrbitRight False mirrors the circle on X.
TEST_F(MoveEngineOrbitTest, OrbitStillStartsAtItsWholeCompassAngle) {
  struct Case {
    float startAngle;
    bool right;
    float x, y;
    int32_t code;  // toward the centre
  };
  const Case cases[] = {
      {0, true, 100, 50, 4},     {90.9f, true, 150, 100, 6}, {180, true, 100, 150, 0}, {270, true, 50, 100, 2},
      {450, true, 150, 100, 6},  {720, true, 100, 50, 4},    {90, false, 50, 100, 2},  {45, true, 135.355f, 64.645f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startAngle);
    SpriteRecord& r = Point(1, 7, 7);
    // A centre half a pixel in, so that the codes do not hang on a float landing a hair
    // below a whole pixel.
    engine->OrbitStill(1, 50, 0.001f, c.right, 0, c.startAngle, 100.5f, 100.5f);
    EXPECT_EQ(r.EngineType, 21);
    EXPECT_EQ(r.OrbitDir, c.right ? 1 : -1);
    ExpectPath(1, {{c.x + 0.5f, c.y + 0.5f, c.code}});
  }
  // Clockwise on screen: from the top it moves right and down.
  SetDelta(10);
  SpriteRecord& r = Point(1, 7, 7);
  engine->OrbitStill(1, 50, 0.01f, true, 0, 0, 100, 100);
  StepSpriteEngine(1);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 100 + 50 * std::sin(0.1), 1e-3);
  EXPECT_NEAR(r.Y, 100 - 50 * std::cos(0.1), 1e-3);
}

TEST_F(MoveEngineOrbitTest, OrbitStillCentresOnTheSpriteWhereItsCentreSaysSo) {
  struct Case {
    int32_t code;
    float xpos, ypos;
    float anchorX, anchorY;
  };
  // OrbitStill takes 0 for "the sprite's own"; the swings take -10000 or below.
  const Case cases[] = {
      {21, 0, 0, 30, 40},         {21, 5, 0, 5, 40},          {21, 0, -7, 30, -7},
      {6, -10000, -10000, 30, 40}, {6, 0, -20000, 0, 40},     {20, -9999, 8, -9999, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << ": " << c.xpos << "," << c.ypos);
    SpriteRecord& r = Point(1, 30, 40);
    if (c.code == 21) engine->OrbitStill(1, 10, 0.01f, true, 0, 0, c.xpos, c.ypos);
    if (c.code == 6) engine->OrbitStillX(1, 10, 0.01f, true, 0, 0, c.xpos, c.ypos);
    if (c.code == 20) engine->OrbitStillY(1, 10, 0.01f, true, 0, 0, c.xpos, c.ypos);
    EXPECT_EQ(r.EngineType, c.code);
    EXPECT_FLOAT_EQ(r.AnchorX, c.anchorX);
    EXPECT_FLOAT_EQ(r.AnchorY, c.anchorY);
  }
}

TEST_F(MoveEngineOrbitTest, SwingsMoveOnOneAxisAndOrbitStillXRunsTheOtherWay) {
  SetDelta(10);
  // OrbitStillX with OrbitRight starts at the centre and goes left first.
  SpriteRecord& x = Point(1, 100, 80);
  engine->OrbitStillX(1, 50, 0.01f, true);
  EXPECT_EQ(x.OrbitDir, -1);
  ExpectPath(1, {{100, 80, 8}});
  StepSpriteEngine(1);
  EXPECT_LT(x.X, 100);
  EXPECT_FLOAT_EQ(x.Y, 80);
  Point(1, 100, 80);
  engine->OrbitStillX(1, 50, 0.01f, false);
  Steps(1, 2);
  EXPECT_GT(x.X, 100);

  // OrbitStillY swings on Y only, signed by orbitdown.
  SpriteRecord& y = Point(1, 100, 80);
  engine->OrbitStillY(1, 50, 0.01f, true);
  ExpectPath(1, {{100, 30, 4}});
  Point(1, 100, 80);
  engine->OrbitStillY(1, 50, 0.01f, false);
  ExpectPath(1, {{100, 130, 0}});
  EXPECT_FLOAT_EQ(y.X, 100);

  // Each ends by Length, turning the sprite off.
  Point(1, 100, 80);
  engine->OrbitStillY(1, 50, 0.01f, true, 15);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineOrbitTest, OrbitCirclesOrSwingsAboutTheTargetsPositionPlusOffsets) {
  struct Case {
    float style;
    int32_t stored;
    float x, y;  // at start angle 90, radius 20, about (200 + 5, 100 - 5)
  };
  const Case cases[] = {
      {0, 0, 225, 95}, {0.5f, 0, 225, 95}, {1, 1, 225, 95}, {1.5f, 2, 205, 95},
      {7, 2, 205, 95}, {-3, 0, 225, 95},   {2, 2, 205, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Point(2, 200, 100).OriginTopLeft = false;
    SpriteRecord& r = Point(1, 0, 0);
    engine->Orbit(1, 2, 20, 0, 5, -5, c.style, true, 0, 0, 0, false, 90);
    EXPECT_EQ(r.OrbitStyle, c.stored);
    StepSpriteEngine(1);
    EXPECT_NEAR(r.X, c.x, 1e-4);
    EXPECT_NEAR(r.Y, c.y, 1e-4);
  }
  // At the top the swings show their own axis: the vertical one moves Y only.
  SpriteRecord& r = Point(1, 0, 0);
  Place(2, 200, 100, 32);  // its stored position, not its centre
  engine->Orbit(1, 2, 20, 0, 0, 0, 2, true, 0, 0, 0, false, 0);
  ExpectPath(1, {{200, 80, 3}});
  EXPECT_EQ(r.TargetSprite, 2);
}

TEST_F(MoveEngineOrbitTest, OrbitRadiusGrowsEachPeriodAndTheRadiusCanBeSetBetweenSteps) {
  SetDelta(10);
  Point(2, 200, 200);
  SpriteRecord& r = Point(1, 0, 0);
  engine->Orbit(1, 2, 50, 0.001f, 0, 0, 0, true, 0, 5, 100);
  EXPECT_FLOAT_EQ(r.EngineParam7, 100);
  EXPECT_FLOAT_EQ(r.EngineParam8, 100);
  Steps(1, 9);
  EXPECT_FLOAT_EQ(engine->OrbitRadius(1), 50);
  Steps(1, 1);
  EXPECT_FLOAT_EQ(engine->OrbitRadius(1), 55);
  Steps(1, 10);
  EXPECT_FLOAT_EQ(engine->OrbitRadius(1), 60);
  // A radius or speed set between steps is used by the next one.
  engine->OrbitRadius(1, 10);
  engine->OrbitRadiusSpeed(1, 0);
  EXPECT_FLOAT_EQ(engine->OrbitRadiusSpeed(1), 0);
  const float angle = r.OrbitAngle;
  StepSpriteEngine(1);
  EXPECT_NEAR(std::hypot(r.X - 200, r.Y - 200), 10, 1e-3);
  EXPECT_FLOAT_EQ(r.OrbitAngle, angle);

  // No period, no growth; a negative growth shrinks.
  Point(1, 0, 0);
  engine->Orbit(1, 2, 50, 0.001f, 0, 0, 0, true, 0, 5, 0);
  Steps(1, 100);
  EXPECT_FLOAT_EQ(r.OrbitRadius, 50);
  Point(1, 0, 0);
  engine->Orbit(1, 2, 50, 0.001f, 0, 0, 0, true, 0, -2, 30);
  Steps(1, 6);
  EXPECT_FLOAT_EQ(r.OrbitRadius, 46);
}

TEST_F(MoveEngineOrbitTest, OrbitEndsWithItsTargetOnlyWhenTold) {
  Point(2, 200, 200);
  SpriteRecord& r = Point(1, 3, 4);
  engine->Orbit(1, 2, 50, 0.001f, 0, 0, 0, true, 0, 0, 0, true);
  R(2).Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  EXPECT_FLOAT_EQ(r.X, 3);  // not moved
  Point(1, 3, 4);
  engine->Orbit(1, 2, 50, 0.001f);
  EXPECT_FALSE(Steps(1, 5));
  SetDelta(10);
  Point(1, 3, 4);
  engine->Orbit(1, 2, 50, 0.001f, 0, 0, 0, true, 25);
  EXPECT_FALSE(Steps(1, 2));
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineOrbitTest, OrbitMoveCirclesACentreThatDriftsAndLeavesItsBox) {
  SetDelta(10);
  SpriteRecord& r = Point(1, 100, 100);
  engine->OrbitMove(1, 20, 0.001f, 0.5f, 0, 0, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 22);
  EXPECT_FLOAT_EQ(r.OrbitAngle, 4.7f);
  StepSpriteEngine(1);
  // The place is taken about the centre before it drifts.
  EXPECT_NEAR(r.X, 100 + 20 * std::cos(4.7), 1e-4);
  EXPECT_NEAR(r.Y, 100 + 20 * std::sin(4.7), 1e-4);
  EXPECT_FLOAT_EQ(r.AnchorX, 105);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 105 + 20 * std::cos(4.71), 1e-4);
  // The sprite, not the centre, must stay in the box.
  Point(1, 10, 100);
  engine->OrbitMove(1, 20, 0, 0, 0, 10, 0, 640, 480, false);
  EXPECT_TRUE(StepSpriteEngine(1));
  Point(1, 10, 100);
  engine->OrbitMove(1, 20, 0, 0, 0, 10, 0, 640, 480);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

// The radius is a speed: the velocity turns at OrbitSpeed, so the sprite runs a loop of
// radius Radius / OrbitSpeed and comes back after a turn while the loop drifts.
TEST_F(MoveEngineOrbitTest, OrbitMoveXYRunsALoopCarriedByItsVelocity) {
  SpriteRecord& r = Point(1, 300, 300);
  engine->OrbitMoveXY(1, 0.1f, 0.01f, 0, 0, 0, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 42);
  EXPECT_FLOAT_EQ(r.EngineParam1, 0);
  float widest = 0;
  const int turn = static_cast<int>(std::lround(2 * kPi / 0.01));
  for (int i = 0; i < turn; ++i) {
    ASSERT_TRUE(StepSpriteEngine(1));
    widest = std::max(widest, std::hypot(r.X - 300, r.Y - 300));
  }
  EXPECT_NEAR(widest, 20, 0.2);
  EXPECT_NEAR(std::hypot(r.X - 300, r.Y - 300), 0, 0.2);

  // With a drift the loop moves on; it wraps in its box when asked.
  SetDelta(10);
  SpriteRecord& w = Point(1, 635, 300);
  engine->OrbitMoveXY(1, 0, 0, 1, 0, 0, 0, 640, 480, true, 0, true);
  ExpectPath(1, {{0, 300, 0}, {10, 300, 0}});
  Point(1, 635, 300);
  engine->OrbitMoveXY(1, 0, 0, 1, 0, 0, 0, 640, 480);
  EXPECT_FALSE(StepSpriteEngine(1));
  EXPECT_EQ(w.Enabled, 0);
}

TEST_F(MoveEngineOrbitTest, OrbitMoveXYReversesAfterRandomWholeIntervals) {
  SetDelta(10);
  SpriteRecord& r = Point(1, 300, 300);
  engine->OrbitMoveXY(1, 0.01f, 0.01f, 0, 0, -1e6f, -1e6f, 1e6f, 1e6f, true, 0, false, 500, 1500);
  EXPECT_EQ(r.EngineParam1, std::floor(r.EngineParam1));
  EXPECT_GE(r.EngineParam1, 500);
  EXPECT_LE(r.EngineParam1, 1500);
  EXPECT_FLOAT_EQ(r.EngineParam2, 500);
  EXPECT_FLOAT_EQ(r.EngineParam3, 1500);
  std::vector<int> intervals;
  std::set<float> draws;
  float sign = r.OrbitRadiusSpeed;
  int last = 0;
  for (int frame = 1; frame <= 5000; ++frame) {
    StepSpriteEngine(1);
    if ((r.OrbitRadiusSpeed > 0) != (sign > 0)) {
      sign = r.OrbitRadiusSpeed;
      intervals.push_back((frame - last) * 10);
      last = frame;
      draws.insert(r.EngineParam1);
      ASSERT_EQ(r.EngineParam1, std::floor(r.EngineParam1));
    }
  }
  ASSERT_GE(intervals.size(), 25u);
  for (int ms : intervals) {
    EXPECT_GE(ms, 500);
    EXPECT_LE(ms, 1510);
  }
  EXPECT_GT(draws.size(), 10u);
  EXPECT_FLOAT_EQ(std::fabs(r.OrbitRadiusSpeed), 0.01f);
}

TEST_F(MoveEngineOrbitTest, LatchSitsOnTheOtherSpritesWholePixelAndLeavesWithIt) {
  SpriteRecord& l = Place(2, 10.7f, 20.2f);
  l.DirectionCode = 3;
  SpriteRecord& r = Place(1, 0, 0);
  engine->Latch(1, 2, 5, -6);
  EXPECT_EQ(r.EngineType, 8);
  ExpectPath(1, {{15, 14, 3}});
  l.X = -3.5f;
  l.DirectionCode = 6;
  ExpectPath(1, {{-4 + 5, 14, 6}});
  l.Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  EXPECT_FLOAT_EQ(r.X, 1);  // not placed in the frame it ends
  // Length ends it before it is placed.
  l.Enabled = 1;
  Place(1, 0, 0);
  engine->Latch(1, 2, 5, -6, 0.5f);
  EXPECT_FALSE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.X, 0);
}

TEST_F(MoveEngineOrbitTest, LatchMoveDriftsFromThePlainLatchPlace) {
  SetDelta(10);
  SpriteRecord& l = Place(2, 10.7f, 20);
  SpriteRecord& r = Place(1, 0, 0);
  r.AnchorX = r.AnchorY = 50;
  engine->LatchMove(1, 0.1f, 0.6f, 2, 5, 0);
  EXPECT_EQ(r.EngineType, 37);
  EXPECT_EQ(r.DirectionCode, 4);  // from the drift, once
  EXPECT_FALSE(Steps(1, 100));
  EXPECT_NEAR(r.X, 10.7f + 5 + 100, 1e-3);  // not floored
  EXPECT_NEAR(r.Y, 20 + 600, 1e-2);
  EXPECT_EQ(r.DirectionCode, 4);
  // Placed in the frame it ends.
  l.Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  EXPECT_NEAR(r.X, 10.7f + 5 + 101, 1e-3);
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineOrbitTest, LatchRotateTurnsItsOffsetsWithTheOtherSpritesRotation) {
  struct Case {
    float rotate, xoffset, yoffset;
    float dx, dy;
  };
  const Case cases[] = {
      {0, 20, 0, 20, 0},     {90, 20, 0, 0, 20},   {180, 20, 0, -20, 0}, {270, 20, 0, 0, -20},
      {360, 20, 0, 20, 0},   {0, 0, 10, 0, 10},    {90, 0, 10, -10, 0},  {45, 20, 0, 14.142f, 14.142f},
      {90, 20, 10, -10, 20}, {90.4f, 20, 0, 0, 20},
      // Rotations outside a turn point the way their whole turn does.
      {450, 20, 0, 0, 20},   {-90, 20, 0, 0, -20}, {1000, 20, 0, 3.473f, -19.696f}, {-720, 0, 10, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotate);
    SpriteRecord& l = Place(2, 100, 200);
    l.Rotate = c.rotate;
    l.Enabled = 0;  // not tested
    SpriteRecord& r = Place(1, 0, 0);
    engine->LatchRotate(1, 2, c.xoffset, c.yoffset, false);
    EXPECT_FLOAT_EQ(r.LatchXOffset, -c.xoffset);
    EXPECT_TRUE(StepSpriteEngine(1));
    EXPECT_NEAR(r.X, 100 + c.dx, 1e-3);
    EXPECT_NEAR(r.Y, 200 + c.dy, 1e-3);
    EXPECT_FLOAT_EQ(r.Rotate, 0);
  }
  SpriteRecord& r = Place(1, 0, 0);
  Place(2, 100, 200).Rotate = 33;
  engine->LatchRotate(1, 2, 20, 0, true, 15);
  SetDelta(10);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.Rotate, 33);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

// BillboardX from X = -50 at 0.5 px/ms, braking at 0.0005 toward X = 100: it snaps onto
// 100 in the frame it passes it, waits 1000 ms, then leaves on to the right.
TEST_F(MoveEngineOrbitTest, BillboardXArrivesWaitsAndLeavesUnderTheReversedThrust) {
  SetDelta(10);
  SpriteRecord& r = Place(1, -50, 300);
  engine->BillboardX(1, 0.5f, 0, -0.0005f, 0, 100, 1000, -100, 640);
  EXPECT_EQ(r.EngineType, 17);
  EXPECT_EQ(r.DirectionCode, 8);  // 0.5 rounds to still
  int frame = 0;
  while (r.EngineState == 0) {
    ASSERT_LT(r.X, 100);
    ASSERT_FALSE(engine->IsBillboardWaiting(1));
    ASSERT_TRUE(StepSpriteEngine(1));
    ASSERT_LT(++frame, 100);
  }
  EXPECT_EQ(frame, 38);
  EXPECT_EQ(r.X, 100.0f);
  EXPECT_EQ(r.XDir, 0.0f);
  EXPECT_FLOAT_EQ(r.EngineParam1, 0.0005f);
  EXPECT_TRUE(engine->IsBillboardWaiting(1));
  for (int wait = 1; wait <= 100; ++wait) {
    ASSERT_TRUE(engine->IsBillboardWaiting(1)) << wait;
    StepSpriteEngine(1);
    ASSERT_EQ(r.X, 100.0f);
  }
  EXPECT_FALSE(engine->IsBillboardWaiting(1));
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 100.05f, 1e-4);
  float before = r.X;
  while (StepSpriteEngine(1)) {
    ASSERT_GT(r.X, before);
    ASSERT_LE(r.X, 640);
    before = r.X;
  }
  EXPECT_GT(r.X, 640);
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineOrbitTest, BillboardArrivesOnceItNoLongerHeadsForItsTarget) {
  SetDelta(10);
  // Braked to a stop short of the target: it jumps there.
  SpriteRecord& r = Place(1, 0, 0);
  engine->BillboardX(1, 0.1f, 0, -0.001f, 0, 100, 500, -100, 640);
  EXPECT_FALSE(Steps(1, 9));
  EXPECT_EQ(r.EngineState, 0);
  EXPECT_LT(r.X, 5);
  Steps(1, 2);
  EXPECT_EQ(r.EngineState, 1);
  EXPECT_EQ(r.X, 100.0f);
  // Started moving away from it: on it in the first step.
  Place(1, 200, 0);
  engine->BillboardX(1, 0.5f, 0, 0, 0, 100, 500, -100, 640);
  StepSpriteEngine(1);
  EXPECT_EQ(r.X, 100.0f);
  EXPECT_EQ(r.EngineState, 1);
}

TEST_F(MoveEngineOrbitTest, BillboardEndingsAndTheWaitingFlag) {
  SetDelta(10);
  // TargetDelay -1 leaves it on the target for good, on, without an engine.
  SpriteRecord& r = Place(1, 0, 0);
  engine->BillboardX(1, 2, 0, 0, 0, 10, -1, -100, 640);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_EQ(r.X, 10.0f);
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_TRUE(engine->IsBillboardWaiting(1));

  // TargetDelay 0 leaves at once, and the waiting flag stays up until the next setter.
  Place(1, 0, 0);
  engine->BillboardX(1, 2, 0, -0.01f, 0, 10, 0, -100, 640);
  StepSpriteEngine(1);
  EXPECT_EQ(r.X, 10.0f);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 11, 1e-4);
  EXPECT_TRUE(engine->IsBillboardWaiting(1));
  engine->BillboardX(1, 2, 0, 0, 0, 10, 0, -100, 640);
  EXPECT_FALSE(engine->IsBillboardWaiting(1));

  // BillboardY does the same on Y and never raises the flag; X moves but is not tested.
  SpriteRecord& y = Place(1, 0, 0);
  engine->BillboardY(1, 100, 2, 0, 0, 10, 30, -100, 640);
  EXPECT_EQ(y.EngineType, 13);
  EXPECT_EQ(y.DirectionCode, 3);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_EQ(y.Y, 10.0f);
  EXPECT_FLOAT_EQ(y.X, 1000);
  EXPECT_FALSE(engine->IsBillboardWaiting(1));
  Steps(1, 3);
  EXPECT_EQ(y.Y, 10.0f);
  EXPECT_FALSE(engine->IsBillboardWaiting(1));
  y.EngineParam2 = -0.01f;  // leaving upward
  EXPECT_FALSE(Steps(1, 5));
  EXPECT_EQ(y.Enabled, 1);
  EXPECT_TRUE(Steps(1, 10));
  EXPECT_LT(y.Y, -100);
}

TEST_F(MoveEngineOrbitTest, BadStartAnglesAndSpritesRaiseError9AndWriteNothing) {
  SpriteRecord& r = Place(1, 0, 0);
  engine->Move(1, 0, 0, 0, 0, 1, 1);
  for (float angle : {721.0f, -1.0f, std::nanf("")}) {
    SCOPED_TRACE(angle);
    EXPECT_EQ(RaisedNumber([&] { engine->OrbitStill(1, 1, 1, true, 0, angle); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->OrbitStillX(1, 1, 1, true, 0, angle); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->OrbitStillY(1, 1, 1, true, 0, angle); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->Orbit(1, 2, 1, 1, 0, 0, 0, true, 0, 0, 0, false, angle); }), 9);
  }
  for (int32_t other : {0, kSprites + 1}) {
    EXPECT_EQ(RaisedNumber([&] { engine->Orbit(1, other, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->Latch(1, other, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->LatchMove(1, 1, 1, other, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->LatchRotate(1, other, 1, 1); }), 9);
  }
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_EQ(r.LatchSprite, 0);
  EXPECT_EQ(r.TargetSprite, 0);
  EXPECT_EQ(RaisedNumber([this] { engine->OrbitRadius(kSprites + 1, 1); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->IsBillboardWaiting(0); }), 9);
}

}  // namespace
}  // namespace kwz
