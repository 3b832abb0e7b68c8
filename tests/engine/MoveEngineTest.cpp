// The movement engine framework: the engine step and its two endings, Length, bounds,
// Delay, the direction codes, the queries, and the straight-line engine with its three
// setters.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"
#include "sprites/DirectionCodes.h"
#include "sprites/SpriteLayer.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Drives sprite movement frame by frame and checks the sprite record each step leaves behind. A
// test places a sprite, starts an engine or a delay through the fixture's engine object, then
// calls the step functions; the reference it got from Place shows their effect directly. A frame
// moves a sprite by its velocity times the delta, and where a test sets no delta the velocity is
// the distance per frame. Mind the results: StepSpriteEngine gives false in the frame that turns a
// sprite off, while Steps gives false for the runs here in which the sprite stays on.
class MoveEngineTest : public test::MoveEngineFixture {};

TEST_F(MoveEngineTest, MoveStoresItsEngineAndLeavesPositionStateAndOnFlag) {
  SpriteRecord& r = Place(1, 50, 60);
  // An arbitrary value set beforehand, so that the check after Move can tell an untouched
  // EngineState from one reset to 0.
  r.EngineState = 7;
  // The velocity rounds to one right and one up, which is why the code expected below is 1.
  engine->Move(1, 0.6f, -0.6f, 1, 2, 3, 4, 250);
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_EQ(r.DirectionCode, 1);
  EXPECT_FLOAT_EQ(r.XDir, 0.6f);
  EXPECT_FLOAT_EQ(r.YDir, -0.6f);
  EXPECT_EQ((std::vector<float>{r.XMin, r.YMin, r.XMax, r.YMax}), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(r.Length, 250);
  EXPECT_EQ(r.EngineState, 7);
  EXPECT_FLOAT_EQ(r.X, 50);
  EXPECT_FLOAT_EQ(r.Y, 60);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_TRUE(engine->IsMoving(1));
  EXPECT_EQ(engine->GetEngineType(1), 1);
}

// Length counts down after the move; the frame in which it falls below 1 ends the engine:
// a stop unless EngineState is 1, which turns the sprite off.
TEST_F(MoveEngineTest, LengthEndsTheStraightLineByStopOrTurnOff) {
  struct Case {
    float length, delta;
    int32_t engineState;
    int framesToEnd;
    bool turnsOff;
  };
  // Length 30 at delta 16 goes 30, 14, -2 and so ends in frame 2. Length 1 at delta 1 reaches 0
  // and ends at once, and 100 at delta 10 needs all ten frames because 10 is left after the ninth.
  // State 2 shows that only the value 1 turns the sprite off.
  const Case cases[] = {
      {30, 16, 0, 2, false}, {30, 16, 1, 2, true}, {0.5f, 1, 0, 1, false},
      {0.5f, 1, 1, 1, true}, {1, 1, 0, 1, false},  {100, 10, 2, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Length " << c.length << " state " << c.engineState);
    SetDelta(c.delta);
    SpriteRecord& r = Place(1, 100, 100);
    engine->Move(1, 0.5f, 0.25f, 0, 0, 1000, 1000, c.length);
    // Move has no argument for EngineState, so the ending is chosen by writing the record
    // directly.
    r.EngineState = c.engineState;
    // Runs one frame fewer than framesToEnd, leaving the ending frame to the check after the loop.
    for (int frame = 1; frame < c.framesToEnd; ++frame) {
      ASSERT_TRUE(StepSpriteEngine(1));
      ASSERT_EQ(r.EngineType, 1);
    }
    EXPECT_EQ(StepSpriteEngine(1), !c.turnsOff);
    // The ending frame still moved the sprite.
    EXPECT_FLOAT_EQ(r.X, 100 + 0.5f * c.delta * c.framesToEnd);
    EXPECT_FLOAT_EQ(r.Y, 100 + 0.25f * c.delta * c.framesToEnd);
    EXPECT_EQ(r.EngineType, 0);
    EXPECT_EQ(r.Enabled, c.turnsOff ? 0 : 1);
  }
  // A sprite standing still inside its box still uses up its Length, and the remainder is stored
  // as it falls, without being clamped at 0.
  SetDelta(16);
  SpriteRecord& r = Place(2, 100, 100);
  engine->Move(2, 0, 0, 0, 0, 1000, 1000, 30);
  StepSpriteEngine(2);
  EXPECT_FLOAT_EQ(r.Length, 14);
  StepSpriteEngine(2);
  EXPECT_FLOAT_EQ(r.Length, -2);
}

TEST_F(MoveEngineTest, BoundsAreInclusiveAndLeavingThemTurnsOffWhateverTheState) {
  // At 5 pixels a frame X goes 90, 95, 100, 105, so the second frame lands exactly on XMax and the
  // third is the first one outside.
  SpriteRecord& r = Place(1, 90, 50);
  engine->Move(1, 5, 0, 0, 0, 100, 100);
  EXPECT_FALSE(Steps(1, 2));
  EXPECT_FLOAT_EQ(r.X, 100);  // on XMax: still inside
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_FALSE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.X, 105);
  ExpectTurnedOff(1);
  EXPECT_FLOAT_EQ(r.XDir, 5);  // parameters stay in the record

  // Every side, and a start outside the box, ends on the first frame with EngineState 0.
  const float velocities[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& v : velocities) {
    SpriteRecord& s = Place(2, 10, 10);
    // The box is the single point (10, 10), so one pixel in any of the four directions leaves it.
    engine->Move(2, v[0], v[1], 10, 10, 10, 10);
    EXPECT_FALSE(StepSpriteEngine(2)) << v[0] << "," << v[1];
    ExpectTurnedOff(2);
    EXPECT_EQ(s.EngineState, 0);
  }
  Place(3, 500, 10);
  // With no velocity the sprite never crosses an edge; it is turned off because the test looks at
  // its position, not at the crossing.
  engine->Move(3, 0, 0, 0, 0, 100, 100);
  EXPECT_FALSE(StepSpriteEngine(3));
}

TEST_F(MoveEngineTest, StillMoveWithoutLengthRunsForever) {
  SpriteRecord& r = Place(1, 10, 10);
  engine->Move(1, 0, 0, 0, 0, 100, 100);
  // A large delta over 500 frames would exhaust any Length being counted, so surviving shows that
  // leaving Length out means no time limit.
  SetDelta(1000);
  EXPECT_FALSE(Steps(1, 500));
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_FLOAT_EQ(r.X, 10);
}

TEST_F(MoveEngineTest, CodesWithoutAnEngineLeaveTheSpriteAlone) {
  for (int32_t code : {0, 15, 16, 35, 46, -1, 1000}) {
    SpriteRecord& r = Place(1, 10, 10);
    // Velocity and Length are filled in so that an engine acting on one of these codes would show
    // up in X or in the countdown.
    r.XDir = r.YDir = 3;
    r.EngineType = code;
    r.Length = 1;
    EXPECT_FALSE(Steps(1, 3)) << code;
    EXPECT_EQ(r.EngineType, code);
    EXPECT_EQ(r.Enabled, 1);
    EXPECT_FLOAT_EQ(r.X, 10);
    EXPECT_FLOAT_EQ(r.Length, 1);
  }
}

TEST_F(MoveEngineTest, StepsOutsideTheTableRaiseError9) {
  // RaisedNumber runs the call and gives the number of the error it raised, or 0 if there was
  // none. Valid sprite indexes run from 1 to kSprites, so 0 is already outside.
  EXPECT_EQ(RaisedNumber([] { StepSpriteEngine(0); }), 9);
  EXPECT_EQ(RaisedNumber([] { StepSpriteEngine(kSprites + 1); }), 9);
  EXPECT_EQ(RaisedNumber([] { StepSpriteDelay(-3); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->Move(kSprites + 1, 1, 1, 0, 0, 1, 1); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->IsMoving(0); }), 9);
}

// The result is the angle Shoot returns, which can differ from both the angle passed in and the
// whole degree behind xdir and ydir.
struct ShootCase {
  float angle;
  float result;
  float xdir, ydir;
  int32_t code;
};

TEST_F(MoveEngineTest, ShootAimsAtTheWholeDegreeAndGivesTheAngleUsed) {
  // Angles run clockwise from 0 at the top, with Y growing downward. -30 comes back as 330 and 400
  // as 40, but 360 stays 360. For 45.4 the fraction is returned, yet the velocity is that of 45
  // degrees: 0.2 times 0.7071 is 0.141421. The last two rows pin the change from code 0 to code 1
  // between 21 and 22 degrees.
  const ShootCase cases[] = {
      {0, 0, 0, -0.2f, 0},         {90, 90, 0.2f, 0, 2},          {180, 180, 0, 0.2f, 4},
      {270, 270, -0.2f, 0, 6},     {-30, 330, -0.1f, -0.173205f, 7}, {360, 360, 0, -0.2f, 0},
      {45.4f, 45.4f, 0.141421f, -0.141421f, 1}, {400, 40, 0.128558f, -0.153209f, 1},
      {22, 22, 0.0749213f, -0.185437f, 1},      {21.4f, 21.4f, 0.0716736f, -0.186716f, 0},
  };
  for (const ShootCase& c : cases) {
    SCOPED_TRACE(c.angle);
    SpriteRecord& r = Place(1, 50, 50);
    const float used = engine->Shoot(1, c.angle, 0.2f, 1, 2, 300, 400, 75);
    EXPECT_FLOAT_EQ(used, c.result);
    EXPECT_NEAR(r.XDir, c.xdir, 1e-5);
    EXPECT_NEAR(r.YDir, c.ydir, 1e-5);
    EXPECT_EQ(r.DirectionCode, c.code);
    EXPECT_EQ(r.EngineType, 1);
    // State 1 is what makes a shot vanish when its Length runs out, instead of stopping in place.
    EXPECT_EQ(r.EngineState, 1);
    EXPECT_EQ((std::vector<float>{r.XMin, r.YMin, r.XMax, r.YMax, r.Length}),
              (std::vector<float>{1, 2, 300, 400, 75}));
  }
}

TEST_F(MoveEngineTest, ShootJitterIsAWholeNumberFromMinusDiffToTwiceDiff) {
  std::set<int> seen;
  // With only 31 possible angles, 2000 evenly spread draws leave practically no chance of missing
  // one, so the exact count at the end is a fair check.
  for (int i = 0; i < 2000; ++i) {
    SpriteRecord& r = Place(1, 50, 50);
    const float used = engine->Shoot(1, 100, 1, 0, 0, 100, 100, 0, 10);
    ASSERT_EQ(used, std::floor(used));
    ASSERT_GE(used, 90);
    ASSERT_LE(used, 120);
    seen.insert(static_cast<int>(used));
    // The velocity follows the jittered angle.
    const double radians = (used - 90) * 3.14159265358979 / 180;
    // Taking off 90 turns the clockwise-from-up angle into the one cosine and sine expect: 90
    // gives (1, 0), straight right, and 120 gives about (0.866, 0.5), right and down.
    ASSERT_NEAR(r.XDir, std::cos(radians), 1e-5);
    ASSERT_NEAR(r.YDir, std::sin(radians), 1e-5);
  }
  // An angle of 100 with Diff 10 can land on 90 to 120, both ends included, which is 31 whole
  // degrees.
  EXPECT_EQ(seen.size(), 31u);
}

TEST_F(MoveEngineTest, ShotsEndBySwitchingTheSpriteOffWhileMoveOnlyStops) {
  SetDelta(10);
  SpriteRecord& shot = Place(1, 50, 50);
  // Length 25 at delta 10 goes 15, 5, -5, so the third frame ends the shot after it has moved
  // three times by 1 pixel, to 53.
  engine->Shoot(1, 90, 0.1f, 0, 0, 1000, 1000, 25);
  EXPECT_FALSE(Steps(1, 2));
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  EXPECT_NEAR(shot.X, 53, 1e-4);

  SpriteRecord& moved = Place(2, 50, 50);
  engine->Move(2, 0.1f, 0, 0, 0, 1000, 1000, 25);
  EXPECT_FALSE(Steps(2, 3));
  EXPECT_EQ(moved.EngineType, 0);
  EXPECT_EQ(moved.Enabled, 1);
}

TEST_F(MoveEngineTest, ShootOutsideTheAngleTablesRaisesError9AndChangesNothing) {
  SpriteRecord& r = Place(1, 50, 50);
  // Gives the record known values that differ from what Shoot would write, such as EngineState 0
  // instead of 1, so a partial write before the error would be noticed.
  engine->Move(1, 0.5f, 0, 0, 0, 100, 100);
  EXPECT_EQ(RaisedNumber([this] { engine->Shoot(1, 1200, 1, 0, 0, 100, 100); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->Shoot(1, -400, 1, 0, 0, 100, 100); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->Shoot(1, NAN, 1, 0, 0, 100, 100); }), 9);
  EXPECT_EQ(r.EngineState, 0);
  EXPECT_FLOAT_EQ(r.XDir, 0.5f);
  EXPECT_FLOAT_EQ(r.XMax, 100);
  // The limits themselves still read the tables.
  EXPECT_FLOAT_EQ(engine->Shoot(1, 1080, 1, 0, 0, 100, 100), 720);
  // A single turn is added or taken off, not as many as needed: -360 becomes 0, and 1080 becomes
  // 720 and not 0.
  EXPECT_FLOAT_EQ(engine->Shoot(1, -360, 1, 0, 0, 100, 100), 0);
}

TEST_F(MoveEngineTest, ShootSpriteAimsFromCentreToCentre) {
  struct Case {
    float otherX, otherY;
    bool otherTopLeft;
    float result;
    int32_t code;
  };
  // Sprite 1 is a 32 x 32 cell at (100, 100): its centre is (116, 116).
  const Case cases[] = {
      {200, 116, false, 90, 2}, {100, 300, true, 180, 4}, {116, 0, false, 360, 0},
      {0, 116, false, 270, 6},  {216, 58, false, 59, 1},
  };
  // In the last case the target lies 100 right and 58 up, about 59.9 degrees, and the result is
  // cut to 59, not rounded to 60. A target straight above gives 360 and not 0, though both have
  // code 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.otherX << "," << c.otherY);
    SpriteRecord& r = Place(1, 100, 100);
    SpriteRecord& other = Place(2, c.otherX, c.otherY);
    other.OriginTopLeft = c.otherTopLeft;
    const float used = engine->ShootSprite(1, 2, 0.5f, 0, 0, 640, 480, 100);
    EXPECT_FLOAT_EQ(used, c.result);
    EXPECT_EQ(r.DirectionCode, c.code);
    const double radians = (c.result - 90) * 3.14159265358979 / 180;
    EXPECT_NEAR(r.XDir, 0.5 * std::cos(radians), 1e-5);
    EXPECT_NEAR(r.YDir, 0.5 * std::sin(radians), 1e-5);
    EXPECT_EQ(r.EngineType, 1);
    EXPECT_EQ(r.EngineState, 1);
    EXPECT_FLOAT_EQ(r.Length, 100);
  }
  // Uses the pair left by the last case: the query gives the same angle as the shot did.
  EXPECT_FLOAT_EQ(AngleToSprite(1, 2), 59);

  // A Diff beyond 180 can take the angle past the direction table: that shot raises
  // error 9 and leaves the sprite as it was; the others land inside it.
  Place(2, 116, 0).OriginTopLeft = false;  // straight up: 360
  // Jitter runs from minus Diff to twice Diff, so around 360 a Diff of 400 spreads the angle over
  // -40 to 1160, wide enough for 200 tries to show both outcomes.
  int raised = 0;
  for (int i = 0; i < 200; ++i) {
    SpriteRecord& r = Place(1, 100, 100);
    // 9 is no direction code, so it survives only if the shot wrote nothing.
    r.DirectionCode = 9;
    const int32_t number = RaisedNumber([this] { engine->ShootSprite(1, 2, 1, 0, 0, 640, 480, 0, 400); });
    if (number != 0) {
      ASSERT_EQ(number, 9);
      ASSERT_EQ(r.DirectionCode, 9);
      ASSERT_EQ(r.EngineType, 0);
      ++raised;
    } else {
      ASSERT_LE(r.DirectionCode, 7);
    }
  }
  // Both outcomes must have occurred, or one branch of the loop would have checked nothing.
  EXPECT_GT(raised, 0);
  EXPECT_LT(raised, 200);
  EXPECT_EQ(RaisedNumber([this] { engine->ShootSprite(1, kSprites + 1, 1, 0, 0, 1, 1); }), 9);
}

TEST_F(MoveEngineTest, DirectionCodeOfAVelocityRoundsEachComponentFirst) {
  struct Case {
    float x, y;
    int32_t code;
  };
  // Codes go clockwise from 0 for up to 7 for up and left, with 8 for no direction. An exact 0.5
  // rounds to 0 but 0.51 to 1, so a sprite moving right at 0.5 has code 8. Shoot takes its code
  // from the angle instead, which is why its slow 0.2 shots still get a real direction.
  const Case cases[] = {
      {0, -1, 0},  {0.6f, -0.6f, 1}, {0.6f, 0, 2},     {1, 1, 3},       {0, 0.51f, 4},  {-1, 1, 5},
      {-1, 0, 6},  {-1, -1, 7},      {0.5f, 0, 8},     {-0.5f, 0.5f, 8}, {0, 0, 8},     {1.5f, -0.4f, 2},
      {2.5f, 0.5f, 2},
  };
  for (const Case& c : cases) {
    Place(1, 0, 0);
    engine->Move(1, c.x, c.y, 0, 0, 10, 10);
    EXPECT_EQ(GetDirectionCode(1), c.code) << c.x << "," << c.y;
    EXPECT_EQ(R(1).DirectionCode, c.code) << c.x << "," << c.y;
  }
}

TEST_F(MoveEngineTest, DirectionCodesTowardPointsAndSpritesUseWholePixelCentres) {
  struct Case {
    float x, y;
    int32_t code;
  };
  // A 32 x 32 sprite at (10.7, 20): whatever its origin, its centre is (26, 36).
  const Case points[] = {
      {26, 20, 0}, {26.9f, 20, 0}, {40, 0, 1}, {40, 36.5f, 2}, {40, 50, 3},
      {26, 50, 4}, {0, 50, 5},     {25.9f, 36, 6}, {0, 0, 7},   {26, 36.99f, 8},
  };
  // The origin flag makes no difference here, unlike in ShootSprite, where it moves the centre.
  // Fractions are dropped before comparing: 10.7 becomes 10 and the centre 26, so a point at 26.9
  // lines up with it while 25.9 counts as left.
  for (bool topLeft : {true, false}) {
    Place(1, 10.7f, 20).OriginTopLeft = topLeft;
    for (const Case& p : points) EXPECT_EQ(DirectionCodeToPoint(1, p.x, p.y), p.code) << p.x << "," << p.y;
  }
  Place(2, 10.2f, 20.9f);  // the same whole-pixel centre
  EXPECT_EQ(DirectionCodeToSprite(1, 2), 8);
  Place(2, 60, 20);
  EXPECT_EQ(DirectionCodeToSprite(1, 2), 2);
  EXPECT_EQ(DirectionCodeToSprite(2, 1), 6);
  Place(2, 60, 80);
  EXPECT_EQ(DirectionCodeToSprite(1, 2), 3);
  EXPECT_EQ(DirectionCodeToSprite(2, 1), 7);
}

TEST_F(MoveEngineTest, DelayKeepsTheEngineThatWasCurrentWhenItWasSet) {
  // Delay, then Move: the sprite comes back with the engine it had before (here none).
  SetDelta(100);
  SpriteRecord& a = Place(1, 10, 10);
  // Delay switches the sprite off and saves its current engine, here 0, as the pending one. The
  // Move that follows sets EngineType, but the end of the delay puts the saved 0 back over it.
  engine->Delay(1, 500);
  engine->Move(1, 1, 0, 0, 0, 1000, 1000);
  EXPECT_EQ(a.Enabled, 0);
  // Without a time, Delay only reports what is left.
  EXPECT_EQ(engine->Delay(1), 500);
  // At delta 100 a delay of 500 takes five frames; the step gives true only in the one that
  // switches the sprite back on.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(StepSpriteDelay(1));
  EXPECT_TRUE(StepSpriteDelay(1));
  EXPECT_EQ(a.Enabled, 1);
  EXPECT_EQ(a.Delay, 0);
  EXPECT_EQ(a.EngineType, 0);

  // Move, then Delay: it reappears after the delay and moves.
  SpriteRecord& b = Place(2, 10, 10);
  engine->Move(2, 1, 0, 0, 0, 1000, 1000);
  engine->Delay(2, 500);
  EXPECT_TRUE(engine->IsMoving(2));
  EXPECT_EQ(engine->GetEngineType(2), 1);
  EXPECT_EQ(b.PendingEngineType, 1);
  for (int i = 0; i < 5; ++i) StepSpriteDelay(2);
  EXPECT_EQ(b.Enabled, 1);
  EXPECT_EQ(b.EngineType, 1);
  StepSpriteEngine(2);
  // 10 plus one frame of 100: the sprite did not move while it was delayed.
  EXPECT_FLOAT_EQ(b.X, 110);
}

TEST_F(MoveEngineTest, DelayCountsDownInRoundedWholeMilliseconds) {
  SetDelta(16.6f);
  SpriteRecord& r = Place(1, 0, 0);
  engine->Delay(1, 1000);
  std::vector<int32_t> left;
  for (int i = 0; i < 4; ++i) {
    StepSpriteDelay(1);
    left.push_back(r.Delay);
  }
  // The delta of 16.6 is rounded to 17 before it is taken off, so the remainders stay whole and no
  // fraction carries over between frames.
  EXPECT_EQ(left, (std::vector<int32_t>{983, 966, 949, 932}));
  int frames = 4;
  while (!StepSpriteDelay(1)) ASSERT_LT(++frames, 100);
  // After 58 frames 1000 - 58 * 17 = 14 is left, so the 59th brings the sprite back. The loop
  // counts only the frames that gave false, hence the added 1.
  EXPECT_EQ(frames + 1, 59);
  // An on sprite, or one without a Delay, is not counted down.
  r.Delay = 50;
  EXPECT_FALSE(StepSpriteDelay(1));
  EXPECT_EQ(r.Delay, 50);
  r.Enabled = 0;
  r.Delay = 0;
  EXPECT_FALSE(StepSpriteDelay(1));
  EXPECT_EQ(r.Enabled, 0);
}

TEST_F(MoveEngineTest, ZeroOrNegativeDelayCancelsButLeavesTheSpriteOff) {
  for (int32_t cancel : {0, -5}) {
    SpriteRecord& r = Place(1, 0, 0);
    engine->Move(1, 1, 0, 0, 0, 100, 100);
    engine->Delay(1, 300);
    // Cancelling clears the time and the pending engine but not EngineType. With no Delay left,
    // the delay step no longer brings the sprite back, so the caller has to switch it on.
    engine->Delay(1, cancel);
    EXPECT_EQ(r.Delay, 0);
    EXPECT_EQ(r.PendingEngineType, 0);
    EXPECT_EQ(r.Enabled, 0);
    EXPECT_EQ(r.EngineType, 1);
    EXPECT_FALSE(StepSpriteDelay(1));
    EXPECT_EQ(r.Enabled, 0);
  }
  // On an on sprite, a negative delay changes nothing but the pending engine.
  SpriteRecord& on = Place(2, 0, 0);
  engine->Delay(2, -5);
  EXPECT_EQ(on.Enabled, 1);
}

TEST_F(MoveEngineTest, RangeQueriesWalkUpwardAndAnEmptyRangeIsFalse) {
  Place(3, 0, 0);
  engine->Delay(3, 100);
  EXPECT_TRUE(engine->IsAnyOfTheseDelaying(1, 5));
  EXPECT_TRUE(engine->IsAnyOfTheseDelaying(3, 3));
  EXPECT_FALSE(engine->IsAnyOfTheseDelaying(4, kSprites));
  // A first index above the last makes an empty range, so sprite 3 is not found even though it is
  // an end of the range and delaying.
  EXPECT_FALSE(engine->IsAnyOfTheseDelaying(5, 3));
  EXPECT_TRUE(engine->IsAnyOfTheseOnOrDelaying(3, 3));
  EXPECT_FALSE(engine->IsAnyOfTheseOnOrDelaying(4, kSprites));
  Place(7, 0, 0);
  // Sprite 7 is on without a delay, which separates the two queries: only the one that also
  // accepts on sprites finds it.
  EXPECT_TRUE(engine->IsAnyOfTheseOnOrDelaying(4, kSprites));
  EXPECT_FALSE(engine->IsAnyOfTheseDelaying(4, kSprites));
  EXPECT_FALSE(engine->IsAnyOfTheseOnOrDelaying(8, 7));
  // The walk stops at the first match, before a bad index; a bad index it reaches raises 9.
  EXPECT_TRUE(engine->IsAnyOfTheseOnOrDelaying(7, kSprites + 5));
  // No sprite from 8 upward matches, so the walk runs on to the index past the table.
  EXPECT_EQ(RaisedNumber([this] { engine->IsAnyOfTheseDelaying(8, kSprites + 1); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->IsAnyOfTheseOnOrDelaying(0, 2); }), 9);
}

TEST_F(MoveEngineTest, TurnOffMovementKeepsTheSpriteAndItsVelocity) {
  SpriteRecord& r = Place(1, 20, 30);
  engine->Move(1, 0.25f, -2, 0, 0, 100, 100);
  engine->TurnOffMovement(1);
  EXPECT_FALSE(engine->IsMoving(1));
  EXPECT_EQ(r.Enabled, 1);
  // The velocity is read from the record, which keeps it after the engine is cleared, so it does
  // not tell whether the sprite is moving.
  const KWZXY v = engine->GetMoveDirection(1);
  EXPECT_FLOAT_EQ(v.X, 0.25f);
  EXPECT_FLOAT_EQ(v.Y, -2);
  EXPECT_FALSE(Steps(1, 3));
  EXPECT_FLOAT_EQ(r.X, 20);
}

TEST_F(MoveEngineTest, UpdateToXYAndMiscAddTouchOnlyTheirOwnValues) {
  SpriteRecord& r = Place(1, 20, 30);
  engine->Move(1, 1, 0, 0, 0, 100, 100);
  // The target point is written while a straight-line engine runs, and that engine ignores it.
  engine->UpdateToXY(1, 300.5f, -4);
  EXPECT_FLOAT_EQ(r.TargetX, 300.5f);
  EXPECT_FLOAT_EQ(r.TargetY, -4);
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_FLOAT_EQ(r.X, 20);

  // These values belong to the sprite layer, not to one sprite's record, so the call takes no
  // sprite index.
  engine->SetMiscAddXY(0.5f, -0.25f);
  EXPECT_FLOAT_EQ(SpriteLayer().MiscAddX, 0.5f);
  EXPECT_FLOAT_EQ(SpriteLayer().MiscAddY, -0.25f);
  EXPECT_FLOAT_EQ(r.XDir, 1);
  EXPECT_FALSE(Steps(1, 1));
  EXPECT_FLOAT_EQ(r.X, 21);  // no engine adds the drift
  EXPECT_FLOAT_EQ(r.Y, 30);
}

}  // namespace
}  // namespace kwz
