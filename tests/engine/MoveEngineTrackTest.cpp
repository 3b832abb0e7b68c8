// The engines that follow a target: Track, the accelerating TrackI family and the Chase
// family with its sway, stepped frame by frame: their paths, caps, endings and targets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class MoveEngineTrackTest : public test::MoveEngineFixture {
 protected:
  // Sprite 1 follows sprite 2; both are 32 x 32 cells with a top-left origin unless said.
  SpriteRecord& Pair(float x, float y, float tx, float ty) {
    Place(2, tx, ty);
    return Place(1, x, y);
  }
};

// Track steps every axis that does not line up yet by its own speed, with no clamp at the
// target, and shows the code of the step it took.
TEST_F(MoveEngineTrackTest, TrackStepsEachAxisThatDoesNotLineUpAndShowsItsDirection) {
  struct Case {
    const char* name;
    float tx, ty, xdir, ydir;
    std::vector<Stop> path;
  };
  SetDelta(10);
  const Case cases[] = {
      {"one pixel right: steps across and back", 101, 100, 0.5f, 0.5f, {{105, 100, 2}, {100, 100, 6}, {105, 100, 2}}},
      {"on the target: no move, the code stays", 100, 100, 0.5f, 0.5f, {{100, 100, 9}, {100, 100, 9}}},
      {"up and right, then along once Y matches",
       120,
       90,
       0.5f,
       0.5f,
       {{105, 95, 1}, {110, 90, 1}, {115, 90, 2}, {120, 90, 2}, {120, 90, 2}}},
      {"down and left", 90, 110, 0.5f, 0.5f, {{95, 105, 5}, {90, 110, 5}, {90, 110, 5}}},
      {"up and left", 80, 80, 1, 0.5f, {{90, 95, 7}, {80, 90, 7}, {80, 85, 0}}},
      {"straight up", 100, 85, 0.5f, 0.5f, {{100, 95, 0}, {100, 90, 0}, {100, 85, 0}, {100, 85, 0}}},
      {"uneven speeds keep their own axis", 110, 120, 0.2f, 1, {{102, 110, 3}, {104, 120, 3}, {106, 120, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecord& r = Pair(100, 100, c.tx, c.ty);
    r.DirectionCode = 9;
    engine->Track(1, 2, c.xdir, c.ydir);
    EXPECT_EQ(r.EngineType, 3);
    EXPECT_EQ(r.DirectionCode, 9);  // the setter leaves the code to the step
    for (const Stop& s : c.path) ExpectPath(1, {s});
  }
}

TEST_F(MoveEngineTrackTest, TrackAimsAtTheCentreOfEachSpriteByItsOrigin) {
  SetDelta(10);
  // A top-left 32 x 32 cell at (84, 84) has its centre at (100, 100), like the centred
  // target straight below it.
  SpriteRecord& r = Pair(84, 84, 100, 130);
  R(2).OriginTopLeft = false;
  engine->Track(1, 2, 0.5f, 0.5f);
  ExpectPath(1, {{84, 89, 4}, {84, 94, 4}});
  // The target's half pixels count: a centre at 100.5 is to the right.
  R(2).X = 100.5f;
  ExpectPath(1, {{89, 99, 3}});
  EXPECT_EQ(r.Enabled, 1);
}

TEST_F(MoveEngineTrackTest, TrackTurnsOffWhenItsLengthRunsOutAndKeepsFollowingAnOffTarget) {
  SetDelta(10);
  Pair(100, 100, 300, 100);
  R(2).Enabled = 0;  // not tested: the stored position is followed
  engine->Track(1, 2, 0.5f, 0.5f, 25);
  ExpectPath(1, {{105, 100, 2}, {110, 100, 2}});
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  EXPECT_FLOAT_EQ(R(1).X, 115);
}

TEST_F(MoveEngineTrackTest, TrackIAcceleratesToItsCapAndSwingsBackPastTheTarget) {
  SetDelta(10);
  SpriteRecord& r = Pair(0, 100, 1000, 100);
  r.EngineParam1 = r.EngineParam4 = 7;  // from rest, whatever was there
  engine->TrackI(1, 2, 0.001f, 0.2f, 0.001f, 0.2f);
  EXPECT_EQ(r.EngineType, 11);
  float x = 0;
  for (int frame = 1; frame <= 25; ++frame) {
    ASSERT_TRUE(StepSpriteEngine(1));
    const float speed = std::min(0.01f * frame, 0.2f);
    x += speed * 10;
    ASSERT_NEAR(r.EngineParam1, speed, 1e-5) << frame;
    ASSERT_NEAR(r.X, x, 1e-3) << frame;
    ASSERT_FLOAT_EQ(r.EngineParam4, 0) << "the centres line up on Y";
    ASSERT_EQ(r.DirectionCode, 2);
  }
  // Past the target the speed falls by 0.01 a frame while the sprite still overshoots,
  // then turns and is capped the other way.
  R(2).X = r.X - 1000;
  for (int frame = 1; frame <= 3; ++frame) {
    const float before = r.X;
    StepSpriteEngine(1);
    EXPECT_NEAR(r.EngineParam1, 0.2f - 0.01f * frame, 1e-5);
    EXPECT_GT(r.X, before);
    EXPECT_EQ(r.DirectionCode, 6);
  }
  EXPECT_FALSE(Steps(1, 60));
  EXPECT_NEAR(r.EngineParam1, -0.2f, 1e-5);

  // The Y axis the same way up, with its own acceleration and cap.
  SpriteRecord& up = Pair(100, 500, 100, 0);
  engine->TrackI(1, 2, 0.001f, 0.2f, 0.002f, 0.05f);
  const float speeds[] = {-0.02f, -0.04f, -0.05f, -0.05f};
  for (float s : speeds) {
    StepSpriteEngine(1);
    EXPECT_NEAR(up.EngineParam4, s, 1e-6);
  }
  EXPECT_NEAR(up.Y, 500 - 1.6f, 1e-3);
  EXPECT_EQ(up.DirectionCode, 0);
}

TEST_F(MoveEngineTrackTest, TrackIFamilyEndings) {
  SetDelta(10);
  // TrackI: Length turns the sprite off.
  Pair(0, 100, 1000, 100);
  engine->TrackI(1, 2, 0.001f, 0.2f, 0.001f, 0.2f, 15);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);

  // TrackIWrap: starts at its start speeds, wraps exactly onto the far bound, keeps the
  // code and never counts Length.
  SpriteRecord& w = Pair(2, 196, -500, 1000);
  w.Length = 1;
  w.DirectionCode = 9;
  engine->TrackIWrap(1, 2, -0.5f, 0, 1, 0.5f, 0, 1, 0, 0, 200, 200);
  EXPECT_EQ(w.EngineType, 5);
  ExpectPath(1, {{200, 0, 9}, {195, 5, 9}});
  EXPECT_FALSE(Steps(1, 50));
  EXPECT_FLOAT_EQ(w.Length, 1);
  EXPECT_EQ(w.EngineType, 5);

  // TrackIBoundry: off when its target goes off, even well inside its box...
  Pair(100, 100, 150, 100);
  engine->TrackIBoundry(1, 2, 0, 0.001f, 0.2f, 0, 0.001f, 0.2f, 0, 0, 640, 480);
  EXPECT_EQ(R(1).EngineType, 43);
  EXPECT_TRUE(StepSpriteEngine(1));
  R(2).Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  // ...and when it leaves the box, the edge being inside.
  SpriteRecord& b = Pair(95, 100, 1000, 100);
  engine->TrackIBoundry(1, 2, 0.5f, 0, 1, 0, 0, 1, 0, 0, 100, 480);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(b.X, 100);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineTrackTest, ChaseHeadsStraightForTheTargetsCentreEveryFrame) {
  SetDelta(10);
  SpriteRecord& r = Pair(100, 100, 300, 100);
  engine->Chase(1, 2, 0.2f, 0, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 39);
  EXPECT_TRUE(r.EngineFlag);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 102, 1e-4);
  EXPECT_NEAR(r.Y, 100, 1e-4);
  EXPECT_NEAR(r.XDir, 0.2f, 1e-6);
  // Re-aimed at the target where it is now: straight down.
  R(2).X = r.X;
  R(2).Y = 400;
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 102, 1e-4);
  EXPECT_NEAR(r.Y, 102, 1e-4);
  // Coincident centres head straight up.
  R(2).X = r.X;
  R(2).Y = r.Y;
  StepSpriteEngine(1);
  EXPECT_NEAR(r.Y, 100, 1e-4);
  EXPECT_NEAR(r.YDir, -0.2f, 1e-6);
}

TEST_F(MoveEngineTrackTest, ChaseEndings) {
  SetDelta(10);
  // Length stops the engine in the 50th frame of 500 ms; the sprite stays where it is.
  SpriteRecord& r = Pair(100, 100, 600, 100);
  engine->Chase(1, 2, 0.1f, 0, 0, 640, 480, 500);
  for (int frame = 1; frame < 50; ++frame) {
    StepSpriteEngine(1);
    ASSERT_EQ(r.EngineType, 39) << frame;
  }
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_NEAR(r.X, 150, 1e-3);

  // A target that goes off ends the chase when told to, also in the frame Length stops it.
  Pair(100, 100, 600, 100);
  engine->Chase(1, 2, 0.1f, 0, 0, 640, 480);
  R(2).Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  Pair(100, 100, 600, 100);
  engine->Chase(1, 2, 0.1f, 0, 0, 640, 480, 10);
  R(2).Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);

  // Told not to, it goes on to the target's last place and hovers about it.
  SpriteRecord& h = Pair(100, 100, 150, 130);
  bool keepOn = false;
  engine->Chase(1, 2, 0.1f, 0, 0, 640, 480, 0, keepOn);
  R(2).Enabled = 0;
  EXPECT_FALSE(Steps(1, 200));
  EXPECT_EQ(h.EngineType, 39);
  EXPECT_LE(std::hypot(h.X - 150, h.Y - 130), 1.05f);

  // Leaving the box turns it off.
  Pair(635, 100, 1000, 100);
  engine->Chase(1, 2, 1, 0, 0, 640, 480);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

// The sway is a triangle wave between -limit and +limit added to the heading speed.
TEST_F(MoveEngineTrackTest, ChaseCSwayStaysWithinItsLimitAndTurnsAtEachEnd) {
  struct Case {
    float rate, limit;
    std::vector<float> sways, rates;
  };
  SetDelta(10);
  const Case cases[] = {
      {0.01f, 0.05f, {0.05f, -0.05f, -0.05f, 0.05f}, {-0.01f, -0.01f, 0.01f, 0.01f}},
      {0, 0.05f, {0, 0, 0}, {0, 0, 0}},
      {0.01f, 0, {0, 0, 0, 0}, {-0.01f, 0.01f, -0.01f, 0.01f}},
      {-0.002f, 0.05f, {-0.02f, -0.04f, -0.05f, -0.03f}, {-0.002f, -0.002f, 0.002f, 0.002f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << " limit " << c.limit);
    SpriteRecord& r = Pair(100, 100, 100, 100);
    r.EngineParam6 = r.EngineParam7 = 3;  // from no sway, whatever was there
    engine->ChaseC(1, 2, 0, c.rate, 0, c.limit, 0, -1e6f, -1e6f, 1e6f, 1e6f);
    for (std::size_t i = 0; i < c.sways.size(); ++i) {
      StepSpriteEngine(1);
      EXPECT_NEAR(r.EngineParam6, c.sways[i], 1e-6) << i;
      EXPECT_FLOAT_EQ(r.EngineParam2, c.rates[i]) << i;
      EXPECT_LE(std::fabs(r.EngineParam6), c.limit);
    }
  }
}

TEST_F(MoveEngineTrackTest, ChaseCTakesItsRatesAndLimitsInArgumentOrderAndAddsTheSway) {
  SetDelta(10);
  SpriteRecord& r = Pair(100, 100, 600, 100);
  engine->ChaseC(1, 2, 0.1f, 0.01f, 0.002f, 0.05f, 0.3f, 0, 0, 640, 480, 0, true, false);
  EXPECT_EQ(r.EngineType, 44);
  EXPECT_EQ((std::vector<float>{r.EngineParam1, r.EngineParam2, r.EngineParam3, r.EngineParam4, r.EngineParam5}),
            (std::vector<float>{0.1f, 0.01f, 0.05f, 0.002f, 0.3f}));
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 100 + (0.1f + 0.05f) * 10, 1e-4);
  EXPECT_NEAR(r.Y, 100 + 0.02f * 10, 1e-4);
  // The target going off ends it; leaving the box without Wrap too.
  R(2).Enabled = 0;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  Pair(639, 100, 1000, 100);
  engine->ChaseC(1, 2, 1, 0, 0, 0, 0, 0, 0, 640, 480);
  EXPECT_FALSE(StepSpriteEngine(1));
  // Length only stops it.
  SpriteRecord& l = Pair(100, 100, 600, 100);
  engine->ChaseC(1, 2, 0.1f, 0, 0, 0, 0, 0, 0, 640, 480, 10);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_EQ(l.EngineType, 0);
  EXPECT_EQ(l.Enabled, 1);
}

TEST_F(MoveEngineTrackTest, ChaseCToXYWrapsOrLeavesAndFollowsItsMovedPoint) {
  SetDelta(10);
  // Its point, not a sprite: the target index is never read, nor its on flag.
  SpriteRecord& r = Place(1, 195, 100);
  r.EngineFlag = true;
  engine->ChaseCToXY(1, 1000, 116, 1, 0, 0, 0, 0, 0, 0, 200, 480, 0, true);
  r.TargetSprite = 0;
  EXPECT_EQ(r.EngineType, 45);
  EXPECT_FALSE(r.EngineFlag);
  ExpectPath(1, {{0, 100, 0}, {10, 100, 0}});
  engine->UpdateToXY(1, -1000, 116);
  ExpectPath(1, {{0, 100, 0}, {200, 100, 0}});

  Place(1, 195, 100);
  engine->ChaseCToXY(1, 1000, 116, 1, 0, 0, 0, 0, 0, 0, 200, 480);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
}

TEST_F(MoveEngineTrackTest, TargetsOutsideTheTableRaiseError9AndWriteNothing) {
  SpriteRecord& r = Pair(100, 100, 200, 100);
  engine->Move(1, 0, 0, 0, 0, 640, 480);
  const auto bad = {0, kSprites + 1, -5};
  for (int32_t t : bad) {
    EXPECT_EQ(RaisedNumber([&] { engine->Track(1, t, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->TrackI(1, t, 1, 1, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->TrackIWrap(1, t, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->TrackIBoundry(1, t, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->Chase(1, t, 1, 0, 0, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->ChaseC(1, t, 1, 0, 0, 0, 0, 0, 0, 1, 1); }), 9);
  }
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_EQ(r.TargetSprite, 0);
  // A target index that no longer names a sprite raises error 9 in the step.
  engine->Track(1, 2, 1, 1);
  r.TargetSprite = kSprites + 3;
  EXPECT_EQ(RaisedNumber([] { StepSpriteEngine(1); }), 9);
}

}  // namespace
}  // namespace kwz
