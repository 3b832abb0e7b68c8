// The engines that follow a path of their own: bouncing and wrapping in a box, constant
// acceleration, the bouncing balls, the waves, the endless repeats and MoveToXY.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Steps sprites frame by frame through the engines that steer themselves and compares the record
// with positions worked out by hand. A test places a sprite, starts an engine through its setter,
// steps it and reads the same record again through the reference from Place. Speeds are pixels per
// millisecond, and a frame lasts 1 ms until SetDelta changes it. StepSpriteEngine returns whether
// the sprite is still on, while Steps returns true once it has gone off. DirectionCode comes from
// the speeds rounded to whole numbers: 0 is up, 2 right, 4 down, 6 left, 8 still, with odd codes
// for diagonals.
class MoveEnginePathTest : public test::MoveEngineFixture {};

TEST_F(MoveEnginePathTest, PongTakesTheOvershootingMoveBackAndReverses) {
  SpriteRecord& r = Place(1, 99.95f, 50);
  // A code the speeds would not produce, so the checks can tell a setter that leaves it alone from
  // a step that refreshes it.
  r.DirectionCode = 5;
  engine->Pong(1, 0.1f, 0, 0, 0, 100, 100);
  EXPECT_EQ(r.EngineType, 2);
  EXPECT_EQ(r.DirectionCode, 5);  // the setter leaves the code alone
  EXPECT_TRUE(StepSpriteEngine(1));
  // 99.95 + 0.1 passes 100, so the move is undone and only the sign of the speed changes; the
  // sprite first moves back in the next frame.
  EXPECT_FLOAT_EQ(r.XDir, -0.1f);
  EXPECT_NEAR(r.X, 99.95f, 1e-4);
  EXPECT_EQ(r.DirectionCode, 8);  // refreshed: 0.1 per ms rounds to still
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 99.85f, 1e-4);

  // Both axes at once, on the low side, with a speed that shows in the code.
  SpriteRecord& s = Place(2, 1, 1);
  // Both moves would end below 0, at -1 and -2, so each axis is undone and reversed on its own;
  // the next frame goes from (1, 1) to (3, 4).
  engine->Pong(2, -2, -3, 0, 0, 100, 100);
  StepSpriteEngine(2);
  EXPECT_FLOAT_EQ(s.X, 1);
  EXPECT_FLOAT_EQ(s.Y, 1);
  EXPECT_FLOAT_EQ(s.XDir, 2);
  EXPECT_FLOAT_EQ(s.YDir, 3);
  EXPECT_EQ(s.DirectionCode, 3);
  StepSpriteEngine(2);
  EXPECT_FLOAT_EQ(s.X, 3);
  EXPECT_FLOAT_EQ(s.Y, 4);
}

TEST_F(MoveEnginePathTest, PongStartingOutsideItsBoxStaysWhereItIs) {
  SpriteRecord& r = Place(1, 300, 50);
  // 301 is outside, so the move is undone and the speed reversed; 299 is outside too, so the next
  // frame does the same. The sprite is neither pulled into the box nor switched off.
  engine->Pong(1, 1, 0, 0, 0, 100, 100);
  for (int i = 0; i < 5; ++i) {
    StepSpriteEngine(1);
    EXPECT_FLOAT_EQ(r.X, 300);
  }
  EXPECT_EQ(r.Enabled, 1);
}

TEST_F(MoveEnginePathTest, WrapDropsTheOvershoot) {
  SpriteRecord& r = Place(1, 99.5f, 0.5f);
  engine->Wrap(1, 1, -1, 0, 0, 100, 100);
  EXPECT_EQ(r.DirectionCode, 1);
  StepSpriteEngine(1);
  // 99.5 + 1 = 100.5 lands on 0, not on 0.5, and Y goes from -0.5 to 100. The bound itself is
  // assigned, which is why an exact comparison holds.
  EXPECT_EQ(r.X, 0.0f);
  EXPECT_EQ(r.Y, 100.0f);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.X, 1);
  EXPECT_FLOAT_EQ(r.Y, 99);
}

// Length ends each engine in its own way: the engines that bounce, wrap or swing switch
// the sprite off; the accelerating ones only stop it.
TEST_F(MoveEnginePathTest, LengthEndsEachEngineItsOwnWay) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer; the engine and
    // the Length have to come in as arguments.
    void (*start)(SpriteEngine&, float length);
    bool turnsOff;
  };
  const Case cases[] = {
      {"Pong", [](SpriteEngine& e, float n) { e.Pong(1, 0.1f, 0, 0, 0, 1000, 1000, n); }, true},
      {"Wrap", [](SpriteEngine& e, float n) { e.Wrap(1, 0.1f, 0, 0, 0, 1000, 1000, n); }, true},
      {"Thrust", [](SpriteEngine& e, float n) { e.Thrust(1, 0.1f, 0, 0, 0, 0, 0, 1000, 1000, n); }, false},
      {"YBounce", [](SpriteEngine& e, float n) { e.YBounce(1, 0.1f, 0, 0, 0.001f, 0, 0, 1000, 1000, n); }, false},
      {"XBounce", [](SpriteEngine& e, float n) { e.XBounce(1, 0.1f, 0, 0.001f, 0, 0, 0, 1000, 1000, n); }, false},
      {"Throttle",
       [](SpriteEngine& e, float n) { e.Throttle(1, 0.1f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1000, 1000, n); }, false},
      {"BounceY", [](SpriteEngine& e, float n) { e.BounceY(1, 0.001f, 0, 1000, true, n); }, true},
      {"BounceX", [](SpriteEngine& e, float n) { e.BounceX(1, 0.001f, 0, 1000, true, n); }, true},
      {"YCos", [](SpriteEngine& e, float n) { e.YCos(1, 0.1f, 10, 0.01f, 0, 0, 1000, 1000, true, n); }, true},
      {"XSin", [](SpriteEngine& e, float n) { e.XSin(1, 0.1f, 10, 0.01f, 0, 0, 1000, 1000, true, n); }, true},
      {"YCosYThrust",
       [](SpriteEngine& e, float n) { e.YCosYThrust(1, 0.1f, 0, 10, 0.01f, 0, 0, 1000, 1000, true, n); }, true},
  };
  SetDelta(16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecord& r = Place(1, 500, 500);
    c.start(*engine, 40);
    // With 16 ms frames a Length of 40 counts down to 24 and then 8, and the third frame uses it
    // up.
    EXPECT_FALSE(Steps(1, 2));
    EXPECT_FLOAT_EQ(r.Length, 8);
    EXPECT_EQ(StepSpriteEngine(1), !c.turnsOff);
    EXPECT_EQ(r.EngineType, 0);
    EXPECT_EQ(r.Enabled, c.turnsOff ? 0 : 1);
    // Without a Length the engine runs on.
    Place(1, 500, 500);
    // At 0.1 per ms, 20 frames of 16 ms cover 32 pixels, so the box cannot end these runs and only
    // a Length could.
    c.start(*engine, 0);
    EXPECT_FALSE(Steps(1, 20));
    EXPECT_NE(r.EngineType, 0);
  }
}

TEST_F(MoveEnginePathTest, ThrustAcceleratesThenMovesAndLeavingItsBoxTurnsItOff) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 50, 50);
  engine->Thrust(1, 0, -1, 0.01f, 0.05f, 0, 0, 100, 100);
  EXPECT_EQ(r.DirectionCode, 0);
  // The speed changes first and the move uses the new one: YDir is -1 + 0.05 * 10 = -0.5, so Y
  // goes to 50 - 5 = 45.
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.XDir, 0.1f);
  EXPECT_FLOAT_EQ(r.YDir, -0.5f);
  EXPECT_FLOAT_EQ(r.X, 51);
  EXPECT_FLOAT_EQ(r.Y, 45);
  EXPECT_EQ(r.DirectionCode, 8);  // both speeds round to 0
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.YDir, 0);
  EXPECT_FLOAT_EQ(r.Y, 45);
  // Two frames have already run. Y is 95 after the sixth and 120 after the seventh, so the limit
  // of 100 only stops a loop that would never end.
  int frames = 2;
  while (StepSpriteEngine(1)) ASSERT_LT(++frames, 100);
  ExpectTurnedOff(1);
  EXPECT_GT(r.Y, 100);
  // In the sixth frame the speeds are 0.6 and 2, which round to right and down.
  EXPECT_EQ(r.DirectionCode, 3);  // the last frame inside refreshed it
}

TEST_F(MoveEnginePathTest, YBounceBouncesOnlyOnTheBoundThePullPointsTo) {
  // Pulled down: bounces on YMax, set exactly onto it; flying above YMin does nothing.
  SpriteRecord& r = Place(1, 50, 95);
  engine->YBounce(1, 0, -10, 0, 0.001f, 0, 10, 100, 100);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.Y, 85, 1e-3);
  // Position and speed are written straight into the record to bring the sprite to the bound
  // without stepping it through the whole arc.
  r.Y = 99.5f;
  r.YDir = 1;
  StepSpriteEngine(1);
  EXPECT_EQ(r.Y, 100.0f);
  // The pull is added before the reversal: 1 + 0.001 becomes 1.001 and is then turned round.
  EXPECT_NEAR(r.YDir, -1.001f, 1e-6);
  EXPECT_EQ(r.DirectionCode, 0);
  // Y is already above YMin, which is 10 here, and the sprite still flies on without bouncing or
  // going off.
  r.Y = 5;
  r.YDir = -2;
  StepSpriteEngine(1);
  EXPECT_NEAR(r.Y, 3, 1e-3);
  EXPECT_LT(r.YDir, 0);
  EXPECT_EQ(r.Enabled, 1);
  // Drifting past XMax turns it off.
  r.XDir = 100;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);

  // Pulled up (or not at all): bounces on YMin, passes YMax.
  for (float pull : {-0.001f, 0.0f}) {
    SpriteRecord& s = Place(2, 50, 1);
    engine->YBounce(2, 0, -2, 0, pull, 0, 0, 100, 100);
    StepSpriteEngine(2);
    EXPECT_EQ(s.Y, 0.0f) << pull;
    EXPECT_GT(s.YDir, 0) << pull;
    s.Y = 99.5f;
    s.YDir = 2;
    StepSpriteEngine(2);
    EXPECT_GT(s.Y, 100) << pull;
    EXPECT_EQ(s.Enabled, 1);
  }
}

TEST_F(MoveEnginePathTest, XBounceIsYBounceOnTheOtherAxis) {
  SpriteRecord& r = Place(1, 99.5f, 50);
  engine->XBounce(1, 1, 0, 0.001f, 0, 0, 0, 100, 100);
  EXPECT_EQ(r.DirectionCode, 2);
  StepSpriteEngine(1);
  EXPECT_EQ(r.X, 100.0f);
  EXPECT_NEAR(r.XDir, -1.001f, 1e-6);
  EXPECT_EQ(r.DirectionCode, 6);
  r.X = 1;
  r.XDir = -3;
  StepSpriteEngine(1);
  EXPECT_LT(r.X, 0);  // the low bound lets it through
  EXPECT_EQ(r.Enabled, 1);
  // X is already below its low bound and did no harm; it is Y, going from 50 to -10, that switches
  // the sprite off.
  r.YDir = -60;
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);

  SpriteRecord& s = Place(2, 0.5f, 50);
  engine->XBounce(2, -1, 0, -0.001f, 0, 0, 0, 100, 100);
  StepSpriteEngine(2);
  EXPECT_EQ(s.X, 0.0f);
  EXPECT_GT(s.XDir, 0);
}

TEST_F(MoveEnginePathTest, ThrottleSwingsEachSpeedBetweenItsLimits) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 0, 0);
  // XDir changes by 0.01 a frame, so it needs about 50 frames up to 0.5 and 50 down to 0. YDir
  // swings between -0.4 and -0.2 in the meantime, and the huge box keeps the sprite from leaving.
  engine->Throttle(1, 0, 0.001f, 0, 0.5f, -0.2f, -0.01f, -0.4f, -0.2f, -1e6f, -1e6f, 1e6f, 1e6f);
  std::vector<float> xdirs;
  for (int i = 0; i < 120; ++i) {
    StepSpriteEngine(1);
    xdirs.push_back(r.XDir);
    ASSERT_GE(r.XDir, 0);
    ASSERT_LE(r.XDir, 0.5f);
    ASSERT_GE(r.YDir, -0.4f);
    ASSERT_LE(r.YDir, -0.2f);
  }
  EXPECT_NEAR(xdirs[0], 0.01f, 1e-6);
  // An exact match works because a speed that reaches its limit is set to the limit itself.
  const auto top = std::find_if(xdirs.begin(), xdirs.end(), [](float v) { return v == 0.5f; });
  ASSERT_NE(top, xdirs.end());
  // Reading the next element is valid because the top comes near frame 50 of 120, well before the
  // end of the vector.
  EXPECT_LT(*(top + 1), 0.5f);  // turned round at the top
  EXPECT_NE(std::find(top, xdirs.end(), 0.0f), xdirs.end());  // and down to the bottom again
  EXPECT_EQ(r.Enabled, 1);
  // 120 frames hold one full swing and only the start of a second, so the top shows up once; a
  // speed that lingered there would be counted more often.
  EXPECT_EQ(std::count(xdirs.begin(), xdirs.end(), 0.5f), 1);
}

TEST_F(MoveEnginePathTest, ThrottleMovesWithTheSpeedBeforeItIsHeldAtItsLimit) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 0, 0);
  engine->Throttle(1, 0.45f, 0.01f, 0, 0.5f, 0, 0, 0, 0, -100, -100, 100, 100);
  StepSpriteEngine(1);
  // 0.45 + 0.01 * 10 = 0.55 moves the sprite 5.5 pixels, and only then is the speed cut to 0.5 and
  // the acceleration reversed. The next frame therefore runs at 0.4 and adds 4.
  EXPECT_FLOAT_EQ(r.X, 5.5f);
  EXPECT_FLOAT_EQ(r.XDir, 0.5f);
  EXPECT_FLOAT_EQ(r.EngineParam1, -0.01f);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.XDir, 0.4f);
  EXPECT_FLOAT_EQ(r.X, 9.5f);
}

TEST_F(MoveEnginePathTest, ThrottleWrapsOrTurnsOffAtItsBox) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 95, 50);
  // The last argument turns wrapping on: 95 + 10 passes 100 and lands on 0. The second sprite
  // makes the same move without it and goes off.
  engine->Throttle(1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 100, 100, 0, true);
  EXPECT_EQ(r.DirectionCode, 2);
  StepSpriteEngine(1);
  EXPECT_EQ(r.X, 0.0f);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.DirectionCode, 2);

  Place(2, 95, 50);
  engine->Throttle(2, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 100, 100);
  EXPECT_FALSE(StepSpriteEngine(2));
  ExpectTurnedOff(2);
}

TEST_F(MoveEnginePathTest, JumpAndMoveLandsOnItsLineAndHandsOverToAStraightLine) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 100, 400);
  // A leftover value that shows the jump leaves Length alone, while the hand-over to the straight
  // line sets it to 0.
  r.Length = 77;
  engine->JumpAndMove(1, 0.1f, -0.6f, 0.002f, 400, 0.1f, 0, 0, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 36);
  EXPECT_EQ(r.DirectionCode, 0);  // 0.1 per ms across rounds to nothing
  EXPECT_FLOAT_EQ(r.Length, 77);  // not touched
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.X, 101);
  EXPECT_FLOAT_EQ(r.YDir, -0.58f);
  // The pull raises the speed from -0.6 to -0.58 before the move, so Y is 400 - 5.8.
  EXPECT_FLOAT_EQ(r.Y, 394.2f);
  float highest = r.Y;
  int frames = 1;
  while (r.EngineType == 36) {
    StepSpriteEngine(1);
    highest = std::min(highest, r.Y);
    ASSERT_LT(++frames, 200);
  }
  EXPECT_LT(highest, 400 - 80);  // v^2 / 2a = 90 pixels at the top, less a frame's worth
  // The sprite is set onto the landing line, not left where the last frame's fall would end, so
  // the straight line starts at exactly 400.
  EXPECT_EQ(r.Y, 400.0f);
  EXPECT_EQ(r.EngineType, 1);
  EXPECT_FLOAT_EQ(r.XDir, 0.1f);
  EXPECT_FLOAT_EQ(r.YDir, 0);
  EXPECT_EQ((std::vector<float>{r.XMin, r.YMin, r.XMax, r.YMax, r.Length}), (std::vector<float>{0, 0, 640, 480, 0}));
  EXPECT_EQ(r.DirectionCode, 8);  // 0.1 per ms rounds to still
  EXPECT_EQ(r.Enabled, 1);
  const bool off = Steps(1, 1000);
  EXPECT_TRUE(off);
  EXPECT_GT(r.X, 640);
  // The line advances 1 pixel a frame and ends in the first frame past 640, so it cannot overshoot
  // by much more than that pixel.
  EXPECT_LT(r.X, 642);
}

TEST_F(MoveEnginePathTest, BounceYFallsFromItsStartAndBouncesForEver) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 33, 250);
  engine->BounceY(1, -0.002f, 100, 400, true);
  EXPECT_EQ(r.EngineType, 26);
  EXPECT_FLOAT_EQ(r.Y, 100);
  // The sign passed in does not count. The flag for the bounce direction decides it, so -0.002
  // becomes a downward pull here and 0.002 an upward one further down.
  EXPECT_FLOAT_EQ(r.EngineParam1, 0.002f);
  EXPECT_FLOAT_EQ(r.EngineParam2, 1.0f);
  EXPECT_EQ(r.DirectionCode, 8);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.Y, 100);  // position first, then speed
  EXPECT_FLOAT_EQ(r.YDir, 0.02f);
  int landings = 0;
  float highestAfterBounce = 400;
  // The 300 pixel fall takes about 55 frames and the way back about as many, so 2000 frames hold
  // many landings; at least 5 is a loose limit.
  for (int i = 0; i < 2000; ++i) {
    StepSpriteEngine(1);
    ASSERT_GE(r.Y, 100);
    ASSERT_LE(r.Y, 400);
    if (r.Y == 400.0f) ++landings;
    if (landings > 0) highestAfterBounce = std::min(highestAfterBounce, r.Y);
  }
  EXPECT_GE(landings, 5);
  EXPECT_LT(highestAfterBounce, 110);
  EXPECT_FLOAT_EQ(r.X, 33);
  EXPECT_EQ(r.Enabled, 1);

  // BounceDown False: from YMax upward, pulled up.
  SpriteRecord& s = Place(2, 0, 0);
  engine->BounceY(2, 0.002f, 100, 400, false, 0);
  EXPECT_FLOAT_EQ(s.Y, 400);
  EXPECT_FLOAT_EQ(s.EngineParam1, -0.002f);
  EXPECT_FLOAT_EQ(s.EngineParam2, 0);
  Steps(2, 30);
  EXPECT_LT(s.Y, 400);
  // After 30 frames the speed is -0.02 * 30 = -0.6, which rounds to a full step upward.
  EXPECT_EQ(s.DirectionCode, 0);
}

TEST_F(MoveEnginePathTest, BallBoundsBounceOnTheFarSideAndHaltOnTheNearSide) {
  struct Case {
    bool fromLow;
    float start, dir;
    float place, dirAfter;
  };
  // Pull 0 so that only the bound rule changes the speed; the box is 100..400.
  const Case cases[] = {
      {true, 395, 1, 400, -1},  {true, 105, -1, 100, 0},  // bounces off 400, halts at 100
      {false, 105, -1, 100, 1}, {false, 395, 1, 400, 0},  // the other way round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromLow << " " << c.start);
    SetDelta(10);
    SpriteRecord& y = Place(1, 0, 0);
    engine->BounceY(1, 0, 100, 400, c.fromLow);
    // Start and speed are set after the setter, because BounceY itself puts the sprite on a bound.
    // 395 + 10 then passes 400, and 105 - 10 passes 100.
    y.Y = c.start;
    y.YDir = c.dir;
    StepSpriteEngine(1);
    EXPECT_EQ(y.Y, c.place);
    EXPECT_EQ(y.YDir, c.dirAfter);

    SpriteRecord& x = Place(2, 0, 0);
    engine->BounceX(2, 0, 100, 400, c.fromLow);
    x.X = c.start;
    x.XDir = c.dir;
    StepSpriteEngine(2);
    EXPECT_EQ(x.X, c.place);
    EXPECT_EQ(x.XDir, c.dirAfter);
    EXPECT_FLOAT_EQ(x.Y, 0);
  }
}

TEST_F(MoveEnginePathTest, BounceXStartsOnItsBoundAndKeepsTheYBounds) {
  SpriteRecord& r = Place(1, 250, 70);
  // The values 5 and 6 only mark the Y bounds; they would show it if BounceX wrote to them.
  r.YMin = 5;
  r.YMax = 6;
  engine->BounceX(1, -0.003f, 20, 300, false, 100);
  EXPECT_FLOAT_EQ(r.X, 300);
  EXPECT_FLOAT_EQ(r.EngineParam1, -0.003f);
  EXPECT_FLOAT_EQ(r.YMin, 5);
  EXPECT_FLOAT_EQ(r.YMax, 6);
  EXPECT_FLOAT_EQ(r.Length, 100);
  engine->BounceX(1, -0.003f, 20, 300, true);
  EXPECT_FLOAT_EQ(r.X, 20);
  EXPECT_FLOAT_EQ(r.EngineParam1, 0.003f);
  // With 200 ms frames two steps are enough: the first moves at speed 0 and then gains 0.6, the
  // second moves 120 pixels and reaches 1.2, which rounds to right.
  SetDelta(200);
  StepSpriteEngine(1);
  StepSpriteEngine(1);
  EXPECT_GT(r.X, 20);
  EXPECT_FLOAT_EQ(r.Y, 70);
  EXPECT_EQ(r.DirectionCode, 2);
}

TEST_F(MoveEnginePathTest, YCosStartsOnItsCircleAtStartAngle) {
  struct Case {
    float startAngle;
    bool right;
    float firstX;   // from the anchor, after the first frame
    int movesRight;  // +1 right, -1 left, on the second frame
  };
  // The phase is StartAngle plus 270 degrees, so 0 starts on the anchor and 90 at the full radius,
  // cos(360) * 20 = 20. 450 is 90 plus a full turn. 90.9 loses its fraction: the true cosine would
  // be 0.0025 pixels off, more than the tolerance allows. A false flag mirrors the swing.
  const Case cases[] = {
      {0, true, 0, 1}, {0, false, 0, -1}, {90, true, 20, -1}, {180, true, 0, -1}, {270, true, -20, 1},
      {450, true, 20, -1}, {90.9f, false, -20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startAngle << " " << c.right);
    SpriteRecord& r = Place(1, 200, 50);
    engine->YCos(1, 0.6f, 20, 0.01f, 0, 0, 1000, 1000, c.right, 0, c.startAngle);
    EXPECT_FLOAT_EQ(r.AnchorX, 200);
    EXPECT_FLOAT_EQ(r.XDir, 0);
    EXPECT_EQ(r.DirectionCode, 4);
    StepSpriteEngine(1);
    // The first frame uses the start angle as it is and advances it afterwards; advancing first
    // would already put the sprite 0.2 pixels off at angle 0.
    EXPECT_NEAR(r.X, 200 + c.firstX, 1e-3);
    EXPECT_FLOAT_EQ(r.Y, 50.6f);
    const float first = r.X;
    StepSpriteEngine(1);
    EXPECT_EQ(r.X > first ? 1 : -1, c.movesRight);
  }
  SpriteRecord& r = Place(1, 200, 50);
  engine->YCos(1, 0.5f, 20, 0.01f, 0, 0, 1000, 1000);
  EXPECT_NEAR(r.OrbitAngle, 3 * 3.14159265358979 / 2, 1e-6);
  EXPECT_EQ(r.OrbitDir, 1);
}

TEST_F(MoveEnginePathTest, XSinStartsAtTheTopOfItsWave) {
  for (bool down : {true, false}) {
    SpriteRecord& r = Place(1, 50, 200);
    engine->XSin(1, -1, 30, 0.02f, 0, 0, 1000, 1000, down);
    EXPECT_FLOAT_EQ(r.AnchorY, 200);
    EXPECT_EQ(r.DirectionCode, 6);
    StepSpriteEngine(1);
    // The sine of the same 270 degree phase is -1, so the wave begins at an extreme, 200 - 30,
    // where YCos begins on its centre line.
    EXPECT_NEAR(r.Y, down ? 170 : 230, 1e-3);
    EXPECT_FLOAT_EQ(r.X, 49);
    const float first = r.Y;
    StepSpriteEngine(1);
    EXPECT_EQ(r.Y > first, down);
  }
}

TEST_F(MoveEnginePathTest, WavesLeavingTheirBoxTurnOff) {
  SpriteRecord& r = Place(1, 500, 10);
  engine->YCos(1, -1, 5, 0.01f, 0, 0, 1000, 1000);
  EXPECT_EQ(r.DirectionCode, 0);
  // Ten frames bring Y from 10 to exactly 0, which still counts as inside; the eleventh reaches -1
  // and switches the sprite off.
  EXPECT_FALSE(Steps(1, 10));
  EXPECT_TRUE(Steps(1, 2));
  ExpectTurnedOff(1);
  EXPECT_LT(r.Y, 0);

  // The swing itself may carry the sprite out.
  Place(2, 995, 500);
  engine->XSin(2, 0, 10, 0.01f, 0, 0, 1000, 1000);
  EXPECT_TRUE(StepSpriteEngine(2));
  Place(3, 995, 500);
  // Start angle 90 puts the sprite at 995 + 10 = 1005 in its first frame, past XMax, although its
  // forward speed is 0. The XSin sprite before it swings in Y and stays inside.
  engine->YCos(3, 0, 10, 0.01f, 0, 0, 1000, 1000, true, 0, 90);
  EXPECT_FALSE(StepSpriteEngine(3));
}

TEST_F(MoveEnginePathTest, YCosYThrustMovesBeforeItAccelerates) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 100, 100);
  engine->YCosYThrust(1, 0, 0.01f, 10, 0.001f, 0, 0, 1000, 1000);
  EXPECT_FLOAT_EQ(r.EngineParam1, 0.01f);
  EXPECT_EQ(r.DirectionCode, 8);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.Y, 100);
  EXPECT_FLOAT_EQ(r.YDir, 0.1f);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.Y, 101);
  // The angle advances by 0.001 * 10 in each of the two frames.
  EXPECT_NEAR(r.OrbitAngle, 3 * 3.14159265358979 / 2 + 0.02, 1e-5);
  EXPECT_EQ(r.DirectionCode, 8);  // the waves never refresh it
}

TEST_F(MoveEnginePathTest, WaveStartAngleOutsideTheTablesRaisesError9) {
  SpriteRecord& r = Place(1, 100, 100);
  // -0.5 is refused although cutting its fraction would give 0, and NAN must fail the range test
  // as well.
  for (float angle : {721.0f, -0.5f, NAN}) {
    EXPECT_EQ(RaisedNumber([&] { engine->YCos(1, 1, 1, 1, 0, 0, 9, 9, true, 0, angle); }), 9) << angle;
    EXPECT_EQ(RaisedNumber([&] { engine->XSin(1, 1, 1, 1, 0, 0, 9, 9, true, 0, angle); }), 9) << angle;
    EXPECT_EQ(RaisedNumber([&] { engine->YCosYThrust(1, 1, 1, 1, 1, 0, 0, 9, 9, true, 0, angle); }), 9) << angle;
  }
  // The angle has to be checked before the record is written, so a refused call leaves neither an
  // engine nor bounds behind.
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_FLOAT_EQ(r.XMax, 0);
  // The upper end is judged by whole degrees: 720.9 counts as 720 and passes, 721 does not.
  engine->YCos(1, 1, 1, 1, 0, 0, 9, 9, true, 0, 720.9f);
  EXPECT_EQ(r.EngineType, 7);
}

TEST_F(MoveEnginePathTest, RepeatWavesStartAtTheFixedPhaseAndComeBackOnANewLine) {
  SpriteRecord& r = Place(1, 300, 472);
  engine->YCosRepeat(1, 5, 100, 0.001f, 10.4f, 0, 600.6f, 480);
  // These engines start at 4.7, slightly short of 3 * pi / 2, so the first frame is cos(4.7) * 100
  // = -1.2389 off the centre line and not on it.
  EXPECT_FLOAT_EQ(r.OrbitAngle, 4.7f);
  EXPECT_EQ(r.DirectionCode, 4);
  EXPECT_FLOAT_EQ(r.AnchorX, 300);
  StepSpriteEngine(1);
  EXPECT_NEAR(r.X, 300 - 1.2389f, 1e-3);
  EXPECT_FLOAT_EQ(r.Y, 477);
  StepSpriteEngine(1);
  // 477 + 5 passes 480, so Y restarts at 0 and X is drawn anew as a whole number. The bounds 10.4
  // and 600.6 are rounded for the draw, giving 10 to 601.
  EXPECT_EQ(r.Y, 0.0f);
  EXPECT_EQ(r.X, std::floor(r.X));
  EXPECT_GE(r.X, 10);
  EXPECT_LE(r.X, 601);
  EXPECT_EQ(r.AnchorX, r.X);
  const float anchor = r.AnchorX;
  StepSpriteEngine(1);
  // The wave swings round the new line, and its angle kept advancing through the jump frame: two
  // steps of 0.001 so far.
  EXPECT_NEAR(r.X, anchor + std::cos(4.7f + 0.002f) * 100, 1e-3);

  // With Wrap the centre line stays.
  SpriteRecord& w = Place(2, 300, 0);
  engine->YCosRepeat(2, -1, 100, 0.001f, 10, 0, 600, 480, false, true);
  EXPECT_EQ(w.OrbitDir, -1);
  EXPECT_EQ(w.DirectionCode, 0);
  StepSpriteEngine(2);
  EXPECT_EQ(w.Y, 480.0f);
  EXPECT_FLOAT_EQ(w.AnchorX, 300);
  // The direction of -1 mirrors the offset, so the same phase now lies 1.2389 to the right.
  EXPECT_NEAR(w.X, 301.2389f, 1e-3);

  SpriteRecord& x = Place(3, 635, 240);
  engine->XSinRepeat(3, 10, 50, 0.001f, 0, 100.2f, 640, 300.5f);
  EXPECT_EQ(x.DirectionCode, 2);
  StepSpriteEngine(3);
  EXPECT_EQ(x.X, 0.0f);
  EXPECT_EQ(x.Y, std::floor(x.Y));
  EXPECT_GE(x.Y, 100);
  EXPECT_LE(x.Y, 300);
  EXPECT_EQ(x.AnchorY, x.Y);
  EXPECT_EQ(x.Enabled, 1);
}

TEST_F(MoveEnginePathTest, RepeatMovesJumpToTheOtherSideAtARandomWholePlace) {
  SetDelta(10);
  std::set<float> xs;
  SpriteRecord& r = Place(1, 17.25f, 0);
  engine->MoveYRepeat(1, 0, 0.5f, 0, 0, 639.6f, 480);
  // 0.5 rounds to 0, not up to 1, so the sprite counts as still although it moves 5 pixels a
  // frame.
  EXPECT_EQ(r.DirectionCode, 8);
  for (int i = 0; i < 20000; ++i) {
    const float before = r.Y;
    StepSpriteEngine(1);
    // Y only grows while the sprite travels, so a smaller value marks a jump to the other side.
    if (r.Y < before) {
      ASSERT_EQ(r.Y, 0.0f);
      ASSERT_EQ(r.X, std::floor(r.X));
      ASSERT_GE(r.X, 0);
      ASSERT_LE(r.X, 640);
      xs.insert(r.X);
    }
  }
  // A pass takes 97 frames, which gives about 206 jumps in 20000. Drawn from 641 places, they
  // should hit roughly 175 different ones, so 150 leaves room for chance repeats.
  EXPECT_GT(xs.size(), 150u);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.EngineType, 28);

  SpriteRecord& w = Place(2, 17.25f, 479);
  engine->MoveYRepeat(2, 0, 0.5f, 0, 0, 640, 480, true);
  StepSpriteEngine(2);
  EXPECT_EQ(w.Y, 0.0f);
  // With the wrap flag the sprite returns on its old line, fraction included; a fresh draw would
  // have been a whole number.
  EXPECT_FLOAT_EQ(w.X, 17.25f);

  SpriteRecord& x = Place(3, 5, 33.5f);
  engine->MoveXRepeat(3, -1, 0, 0, 10, 640, 20);
  EXPECT_EQ(x.DirectionCode, 6);
  StepSpriteEngine(3);
  EXPECT_EQ(x.X, 640.0f);
  EXPECT_GE(x.Y, 10);
  EXPECT_LE(x.Y, 20);
  SpriteRecord& xw = Place(4, 5, 33.5f);
  engine->MoveXRepeat(4, -1, 0, 0, 10, 640, 20, true);
  StepSpriteEngine(4);
  EXPECT_FLOAT_EQ(xw.Y, 33.5f);
}

TEST_F(MoveEnginePathTest, MoveToXYArrivesExactlyWithoutOvershootAndFollowsAMovedTarget) {
  SetDelta(16);
  SpriteRecord& r = Place(1, 10, 10);
  // Leaves a speed of (1, 0) in the record, so that the code MoveToXY sets can be traced to that
  // speed and not to the way to the target.
  engine->Move(1, 1, 0, 0, 0, 10, 10);
  engine->MoveToXY(1, 200.5f, 90.25f, 0.3f);
  EXPECT_EQ(r.EngineType, 10);
  EXPECT_EQ(r.DirectionCode, 2);  // from the velocity Move left
  int frames = 0;
  float lastX = r.X;
  while (r.EngineType == 10) {
    StepSpriteEngine(1);
    ASSERT_LE(r.X, 200.5f);
    ASSERT_LE(r.Y, 90.25f);
    ASSERT_GE(r.X, lastX);
    lastX = r.X;
    ASSERT_LT(++frames, 200);
  }
  EXPECT_EQ(r.X, 200.5f);
  EXPECT_EQ(r.Y, 90.25f);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.DirectionCode, 2);  // never refreshed
  // At 4.8 pixels a frame 200 pixels take more than 41 frames, and the slanted way is about 207
  // pixels long. Fewer frames would mean the speed was applied to each axis instead of along the
  // path.
  EXPECT_GT(frames, 200 / (0.3 * 16));

  // A target moved while the engine runs is followed from the next frame.
  SpriteRecord& s = Place(2, 100, 100);
  engine->MoveToXY(2, 300, 100, 0.5f);
  StepSpriteEngine(2);
  EXPECT_FLOAT_EQ(s.X, 108);
  // The new target lies straight above the sprite, so the next 8 pixel step goes wholly into Y,
  // from 100 to 92.
  engine->UpdateToXY(2, 108, 0);
  StepSpriteEngine(2);
  EXPECT_NEAR(s.X, 108, 1e-4);
  EXPECT_FLOAT_EQ(s.Y, 92);
  // The remaining 92 pixels take 12 frames, the last one shortened to end on the target; in the
  // frames after that the sprite must stay there.
  Steps(2, 30);
  EXPECT_EQ(s.EngineType, 0);
  EXPECT_EQ(s.X, 108.0f);
  EXPECT_EQ(s.Y, 0.0f);
}

}  // namespace
}  // namespace kwz
