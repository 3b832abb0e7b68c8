/*
 * Calls the engine's shared helper functions directly and compares them with literal results:
 * random numbers, collisions, angles, lookup tables, file names, colours, temporary files and
 * waiting. The fixture puts Pi into the shared CoreState and then builds the trigonometry and
 * angle tables before each test. Several helpers leave their results in State() instead of
 * returning them, so those tests call first and read the state afterwards. Tests that fill the
 * temporary file list or swap the clock undo this themselves at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

class Globals : public testing::Test {
 protected:
  void SetUp() override {
    // Pi has to be in place before the tables are built: TablesHoldTheirDirections expects radian
    // entries that are multiples of it.
    State().Pi = 3.14159265358979;
    BuildTrigTables();
    BuildAngleTables();
  }
};

TEST_F(Globals, RandomRangeCoversItsBoundsOnly) {
  SeedRandom(1234);
  std::set<int32_t> seen;
  // With ten possible values, 5000 draws make a missing one practically impossible, so a set
  // smaller than ten means that a bound is left out.
  for (int i = 0; i < 5000; ++i) {
    const int32_t v = RandomRange(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomRange(1, 1), 1);
  EXPECT_EQ(RandomRange(5, 4), 5);  // an empty range gives Low
}

TEST_F(Globals, ASeedRepeatsItsSequence) {
  SeedRandom(77);
  std::vector<int32_t> first;
  for (int i = 0; i < 20; ++i) first.push_back(RandomRange(1, 1000));
  SeedRandom(77);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomRange(1, 1000), first[static_cast<size_t>(i)]);
  SeedRandom(78);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += RandomRange(1, 1000) == first[static_cast<size_t>(i)];
  // Different seeds may still agree by chance. With 1000 values, 20 draws match about 0.02 times
  // on average, so up to two matches pass.
  EXPECT_LT(same, 3);
}

TEST_F(Globals, ChanceRollBounds) {
  SeedRandom(9);
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(ChanceRoll(100));
    EXPECT_FALSE(ChanceRoll(-1));
  }
}

TEST_F(Globals, BoxesCollideOnSharedPixelsOnly) {
  // A box covers x to x + w - 1. The first covers 0..9, so one starting at (9, 9) shares a single
  // pixel with it and one starting at (10, 0) shares none.
  EXPECT_TRUE(CollideBoxes(0, 0, 10, 10, 9, 9, 5, 5));
  EXPECT_FALSE(CollideBoxes(0, 0, 10, 10, 10, 0, 5, 5));
  EXPECT_TRUE(CollideBoxes(0, 0, 10, 10, 9, 0, 10, 10));
  EXPECT_FALSE(CollideBoxes(0, 0, 10, 10, 0, 10, 10, 10));
  EXPECT_TRUE(CollideBoxes(5, 5, 10, 10, 0, 0, 6, 6));
}

TEST_F(Globals, CirclesTouchingCollideButACircleTouchingABoxDoesNot) {
  // The distance 10 equals the radii 4 + 6, and that still counts as a hit.
  EXPECT_TRUE(CollideCircles(0, 0, 4, 10, 0, 6));
  EXPECT_FALSE(CollideCircles(0, 0, 4, 10.01f, 0, 6));
  EXPECT_FALSE(CollideCircleBox(-5, 5, 5, 0, 0, 10, 10));  // edge exactly on the box
  EXPECT_TRUE(CollideCircleBox(-4.9f, 5, 5, 0, 0, 10, 10));
  EXPECT_TRUE(CollideCircleBox(5, 5, 0.1f, 0, 0, 10, 10));  // centre inside
  EXPECT_FALSE(CollideCircleBox(15, 5, 5, 0, 0, 10, 10));   // far edge is x + w
  // A box of negative width clamps to its start edge first, then to its far edge.
  EXPECT_TRUE(CollideCircleBox(-2, 5, 3, 0, 0, -10, 10));
  // The centre -8 lies below the start edge 0, so 0 is taken as the nearest point. The distance 8
  // exceeds the radius 3, although -8 lies between -10 and 0.
  EXPECT_FALSE(CollideCircleBox(-8, 5, 3, 0, 0, -10, 10));
}

TEST_F(Globals, AnglesInAllDirections) {
  struct Case {
    float x2, y2, deg;
  };
  // The angle is stored as a Single before it is floored, which puts the two downward
  // diagonals a hair under their whole degree.
  for (const Case c : {Case{100, 50, 360}, {150, 100, 90}, {100, 150, 180}, {50, 100, 270}, {150, 50, 45},
                       {150, 150, 134}, {50, 150, 224}, {50, 50, 315}, {100, 100, 360}, {101, 0, 360}, {99, 0, 359}}) {
    // Angles run clockwise from straight up, with y growing downwards. A result of 0 is given as
    // 360: (101, 0) is about 0.57 degrees and floors to 0, and two equal points give 360 as well.
    EXPECT_EQ(GetAngleDeg(100, 100, c.x2, c.y2), c.deg) << c.x2 << "," << c.y2;
  }
}

TEST_F(Globals, DirectionVectors) {
  struct Case {
    float angle, x, y;
  };
  // 450 wraps to 90, but 800, -30 and NaN fall back to straight up. 0.5 counts as whole degree 0:
  // its true x would be about 0.017, far outside the tolerance.
  for (const Case c : {Case{0, 0, -2}, {90, 2, 0}, {180, 0, 2}, {270, -2, 0}, {800, 0, -2}, {-30, 0, -2},
                       {450, 2, 0}, {0.5f, 0, -2}, {std::nanf(""), 0, -2}}) {
    SetDirectionVector(c.angle, 2);
    EXPECT_NEAR(State().DirectionX, c.x, 1e-5) << c.angle;
    EXPECT_NEAR(State().DirectionY, c.y, 1e-5) << c.angle;
  }
}

TEST_F(Globals, TablesHoldTheirDirections) {
  const CoreState& s = State();
  EXPECT_FLOAT_EQ(s.RadianTable[90], static_cast<float>(270.0 / 180.0 * s.Pi));
  EXPECT_EQ(s.RadianTable[450], s.RadianTable[90]);
  EXPECT_EQ(s.RadianTable[0], 0.0f);
  // A heading is 90 minus the index, brought back into the circle: 90 - 91 = -1 becomes 359.
  EXPECT_EQ(s.HeadingTable[0], 90.0f);
  EXPECT_EQ(s.HeadingTable[91], 359.0f);
  // The eight directions take 45 degrees each, the first change coming at 22. Direction 4 ends at
  // 201, direction 7 ends at 336, and from 337 on the index is 0 again.
  EXPECT_EQ(s.DirectionIndexTable[21], 0);
  EXPECT_EQ(s.DirectionIndexTable[22], 1);
  EXPECT_EQ(s.DirectionIndexTable[201], 4);
  EXPECT_EQ(s.DirectionIndexTable[336], 7);
  EXPECT_EQ(s.DirectionIndexTable[337], 0);
  EXPECT_EQ(s.DirectionIndexTable[360], 0);
  EXPECT_EQ(s.DegreeWrapTable[360], 0);
  EXPECT_EQ(s.DegreeWrapTable[719], 359);
  EXPECT_EQ(s.DegreeWrapTable[720], 0);
}

TEST_F(Globals, FileNamesScreenAndColours) {
  EXPECT_EQ(GetFileNamePart("c:\\a\\b.png"), "b.png");
  EXPECT_EQ(GetFileNamePart("b.png"), "b.png");
  EXPECT_EQ(GetFileNamePart("c:\\a\\"), "");
  EXPECT_EQ(GetFileNamePart("a/b.png"), "a/b.png");
  EXPECT_EQ(GetFileNamePart(""), "");
  // Halves round to the even neighbour: 12.5 gives 12 (0C) and 13.5 gives 14 (0E).
  EXPECT_EQ(static_cast<uint32_t>(MakeColorARGB(255, 12.5f, 13.5f, 0.4f)), 0xFF0C0E00u);
  EXPECT_THROW(MakeColorARGB(40000, 0, 0, 0), Error);
  EXPECT_THROW(InitDeltaTable(0), Error);
  InitDeltaTable(60);
  // 1000 / 60 is 16.67 ms, stored rounded as 17.
  EXPECT_EQ(State().FrameTimeRing[1], 17);
  EXPECT_EQ(State().FrameTimeRing[10], 17);
}

TEST_F(Globals, FilesCountAsPresentFromTwoBytes) {
  test::TempDir dir;
  test::WriteFile(dir / "one", "x");
  test::WriteFile(dir / "two", "xy");
  EXPECT_FALSE(FileHasData((dir / "one").string()));
  EXPECT_TRUE(FileHasData((dir / "two").string()));
  EXPECT_FALSE(FileHasData((dir / "none").string()));
  EXPECT_FALSE(FileHasData(""));
}

TEST_F(Globals, CleanupDeletesListedFilesButKeepsOneByteOnes) {
  test::TempDir dir;
  test::WriteFile(dir / "big", "data");
  test::WriteFile(dir / "tiny", "x");
  State().TempFileList = {(dir / "big").string(), (dir / "tiny").string(), (dir / "missing").string()};
  CleanupTempFiles();
  EXPECT_FALSE(std::filesystem::exists(dir / "big"));
  EXPECT_TRUE(std::filesystem::exists(dir / "tiny"));
  // The list lives in the shared state, which the fixture does not clear, so its paths would
  // otherwise reach later tests.
  State().TempFileList.clear();
}

TEST_F(Globals, WaitMsMovesTheVirtualClockAndPumpsEvents) {
  auto clock = UseVirtualClock(1000);
  WaitMs(250);
  EXPECT_EQ(clock->Now(), 1250u);
  WaitMs(0);
  WaitMs(-5);
  EXPECT_EQ(clock->Now(), 1250u);
  clock->Set(0xFFFFFF00u);  // a wait across the clock's wrap ends too
  WaitMs(0x200);
  // 0xFFFFFF00 + 0x200 passes 32 bits and leaves 0x100. A wait that compared plain end times would
  // misjudge this.
  EXPECT_EQ(clock->Now(), 0x100u);
  UseClock(nullptr);
}

}  // namespace
}  // namespace kwz
