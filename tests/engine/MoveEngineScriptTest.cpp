// The engines that follow a script: FrameMove round a rectangle, RoboMove's whole jumps,
// and the spline engine along the segments of the spline table.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/Globals.h"
#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class MoveEngineScriptTest : public test::MoveEngineFixture {
 protected:
  void SetUp() override {
    MoveEngineFixture::SetUp();
    screen = {State().ScreenWidth, State().ScreenHeight};
    State().ScreenWidth = 640;
    State().ScreenHeight = 480;
  }
  void TearDown() override {
    State().ScreenWidth = screen[0];
    State().ScreenHeight = screen[1];
    MoveEngineFixture::TearDown();
  }
  // The bend of the edge cases: Start (0, 0), Bend1 (100, 0), Stop (100, 100), Bend2 (100, 100).
  void AddBend(int32_t index, float dx = 0, float dy = 0) {
    engine->SplineAdd(index, dx, dy, 100 + dx, dy, 100 + dx, 100 + dy, 100 + dx, 100 + dy);
  }
  std::array<int32_t, 2> screen{};
};

TEST_F(MoveEngineScriptTest, FrameMoveRunsRoundItsRectangleCornerToCorner) {
  SetDelta(30);
  SpriteRecord& r = Place(1, 500, 500);
  engine->FrameMove(1, 1, 1, 0, 0, 100, 50);
  EXPECT_EQ(r.EngineType, 9);
  EXPECT_EQ(r.FrameMoveState, 3);
  EXPECT_FLOAT_EQ(r.X, 0);
  EXPECT_FLOAT_EQ(r.Y, 0);
  // Clockwise: the corner stops the frame that reaches it, the next edge runs from the next.
  ExpectPath(1, {{30, 0, 2}, {60, 0, 2}, {90, 0, 2}, {100, 0, 2}, {100, 30, 4}, {100, 50, 4}, {70, 50, 6},
                 {40, 50, 6}, {10, 50, 6}, {0, 50, 6}, {0, 20, 0}, {0, 0, 0}, {30, 0, 2}});

  Place(1, 500, 500);
  engine->FrameMove(1, 1, 2, 0, 0, 100, 50, false);
  EXPECT_EQ(r.FrameMoveState, 0);
  EXPECT_FLOAT_EQ(r.X, 100);
  EXPECT_FLOAT_EQ(r.Y, 50);
  // Counter-clockwise, each edge at its own axis's speed.
  ExpectPath(1, {{100, 0, 0}, {70, 0, 6}, {40, 0, 6}, {10, 0, 6}, {0, 0, 6}, {0, 50, 4}, {30, 50, 2}});
}

TEST_F(MoveEngineScriptTest, FrameMoveOddStatesAndRectangles) {
  SetDelta(30);
  // A state outside the table moves nothing; Length still counts and turns it off.
  SpriteRecord& r = Place(1, 0, 0);
  engine->FrameMove(1, 1, 1, 0, 0, 100, 50, true, 45);
  r.FrameMoveState = 8;
  r.DirectionCode = 5;
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.X, 0);
  EXPECT_EQ(r.DirectionCode, 5);
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);

  // Off the rectangle it runs parallel to the edges; a rectangle turned inside out jumps
  // to the far bound on the first edge.
  Place(1, 0, 0);
  engine->FrameMove(1, 1, 1, 0, 0, 100, 50);
  r.Y = 20;
  ExpectPath(1, {{30, 20, 2}});
  Place(1, 0, 0);
  engine->FrameMove(1, 1, 1, 100, 0, 0, 50);
  ExpectPath(1, {{0, 0, 2}});
  EXPECT_EQ(r.FrameMoveState, 4);
}

TEST_F(MoveEngineScriptTest, FrameMoveLengthTurnsTheSpriteOffInThe34thFrameOf1000Ms) {
  SetDelta(30);
  SpriteRecord& r = Place(1, 0, 0);
  engine->FrameMove(1, 1, 1, 0, 0, 640, 480, true, 1000);
  EXPECT_FALSE(Steps(1, 33));
  EXPECT_FALSE(StepSpriteEngine(1));
  ExpectTurnedOff(1);
  EXPECT_FLOAT_EQ(r.X, 640);  // the 34th frame still ran its edge
}

TEST_F(MoveEngineScriptTest, RoboMoveJumpsWholeStepsAtItsRate) {
  SetDelta(10);
  SpriteRecord& r = Place(1, 100, 100);
  r.DirectionCode = 7;
  // 0.0125 per ms is an eighth a frame: from 1.0 the counter's whole part passes 1 in
  // the eighth frame, when the sprite jumps and the counter starts again.
  engine->RoboMove(1, 0.0125f, 1, 8, -3, 0, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 27);
  EXPECT_EQ(r.DirectionCode, 1);
  EXPECT_FLOAT_EQ(r.EngineParam7, 1);
  std::vector<int> jumps;
  for (int frame = 1; frame <= 40; ++frame) {
    const float x = r.X;
    ASSERT_TRUE(StepSpriteEngine(1));
    if (r.X != x) {
      jumps.push_back(frame);
      ASSERT_FLOAT_EQ(r.X - x, 8);
      ASSERT_FLOAT_EQ(r.EngineParam7, 1);
    }
  }
  EXPECT_EQ(jumps, (std::vector<int>{8, 16, 24, 32, 40}));
  EXPECT_FLOAT_EQ(r.Y, 85);
  EXPECT_EQ(r.DirectionCode, 1);

  // The edge case's rate: 8 pixels about every 100 ms, never a fraction.
  Place(1, 0, 0);
  engine->RoboMove(1, 0.01f, 1, 8, 0, 0, 0, 640, 480);
  Steps(1, 100);
  EXPECT_GE(r.X, 72);
  EXPECT_LE(r.X, 80);
  EXPECT_EQ(static_cast<int>(r.X) % 8, 0);
}

TEST_F(MoveEngineScriptTest, RoboMoveEndings) {
  SetDelta(10);
  // A jump out of the box turns the sprite off in that frame...
  SpriteRecord& r = Place(1, 630, 100);
  engine->RoboMove(1, 0.1f, 1, 8, 0, 0, 0, 640, 480);
  EXPECT_TRUE(StepSpriteEngine(1));  // the first jump lands inside, on 638
  EXPECT_FALSE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.X, 638 + 8);
  ExpectTurnedOff(1);
  // ...a sprite outside its box is only tested after its first jump...
  Place(1, 700, 100);
  engine->RoboMove(1, 0.001f, 1, -8, 0, 0, 0, 640, 480);
  EXPECT_FALSE(Steps(1, 50));
  EXPECT_TRUE(Steps(1, 60));
  EXPECT_FLOAT_EQ(r.X, 692);
  // ...and Length stops the engine, leaving the sprite on.
  Place(1, 100, 100);
  engine->RoboMove(1, 0.1f, 1, 8, 0, 0, 0, 640, 480, 25);
  EXPECT_FALSE(Steps(1, 3));
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.Enabled, 1);
}

TEST_F(MoveEngineScriptTest, SplineFollowsTheCubicAndHandsOverToTheNextSegment) {
  AddBend(1);
  AddBend(2, 200, 50);
  const SplineSegmentRecord& slot = SpriteLayer().SplineTable[1];
  EXPECT_EQ((std::vector<float>{slot.StartX, slot.StartY, slot.Bend1X, slot.Bend1Y, slot.StopX, slot.StopY,
                                slot.Bend2X, slot.Bend2Y}),
            (std::vector<float>{0, 0, 100, 0, 100, 100, 100, 100}));
  SetDelta(10);
  SpriteRecord& r = Place(1, 500, 500);
  engine->Spline(1, 1, 2, 0.05f, 0, 0, false, false, false, false, false);
  EXPECT_EQ(r.EngineType, 41);
  EXPECT_FLOAT_EQ(r.X, 0);
  EXPECT_FLOAT_EQ(r.Y, 0);
  StepSpriteEngine(1);
  EXPECT_FLOAT_EQ(r.SplineStep, 0.5f);
  EXPECT_NEAR(r.X, 87.5f, 1e-4);
  EXPECT_NEAR(r.Y, 50, 1e-4);

  // At Speed 0.001 and 30 ms frames the segment ends in the 34th frame (t = 1.02): the
  // sprite is put on its stop and then on the next segment's start.
  SetDelta(30);
  Place(1, 500, 500);
  engine->Spline(1, 1, 2, 0.001f, 0, 0, false, false, false, false, false);
  Steps(1, 33);
  EXPECT_NEAR(r.SplineStep, 0.99f, 1e-5);
  EXPECT_EQ(r.SplineIndex, 1);
  EXPECT_NEAR(r.X, 100, 0.01);
  EXPECT_TRUE(StepSpriteEngine(1));
  EXPECT_EQ(r.SplineIndex, 2);
  EXPECT_EQ(r.SplineStep, 0.0f);
  EXPECT_FLOAT_EQ(r.X, 200);
  EXPECT_FLOAT_EQ(r.Y, 50);
  EXPECT_FLOAT_EQ(r.SplineSegment.StopX, 300);
}

TEST_F(MoveEngineScriptTest, SplineRunEndsByStayingRepeatingOrTurningOff) {
  AddBend(1);
  AddBend(2, 10, 10);
  AddBend(3, 20, 20);
  // An eighth of a segment a frame, exactly: each segment takes 8 frames.
  struct Case {
    const char* name;
    int32_t first, last;
    bool repeat, leaveOn;
    int frames;          // to the end of the run, or through it
    int32_t engineType;  // afterwards
    bool on;
    float x, y;
  };
  const Case cases[] = {
      {"2..3 turns off", 2, 3, false, false, 16, 0, false, 120, 120},
      {"2..3 left on at the stop", 2, 3, false, true, 16, 0, true, 120, 120},
      {"2..3 repeated from 2", 2, 3, true, false, 16, 41, true, 10, 10},
      {"3..2 runs 3 once", 3, 2, false, true, 8, 0, true, 120, 120},
      {"3..2 repeats 3", 3, 2, true, false, 8, 41, true, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecord& r = Place(1, 0, 0);
    engine->Spline(1, c.first, c.last, 0.125f, 0, 0, c.repeat, c.leaveOn, false, false, false);
    EXPECT_FALSE(Steps(1, c.frames - 1));
    EXPECT_EQ(StepSpriteEngine(1), c.on);
    EXPECT_EQ(r.EngineType, c.engineType);
    EXPECT_EQ(r.Enabled, c.on ? 1 : 0);
    EXPECT_FLOAT_EQ(r.X, c.x);
    EXPECT_FLOAT_EQ(r.Y, c.y);
  }
}

TEST_F(MoveEngineScriptTest, SplineMirrorsFlipsAndShiftsByWholeOffsets) {
  AddBend(1);
  struct Case {
    float offsetX, offsetY;
    bool mirror, flip;
    float startX, startY, stopX, stopY;
  };
  const Case cases[] = {
      {0, 0, true, false, 639, 0, 539, 100},     {10, 0, true, false, 629, 0, 529, 100},
      {0, 5, false, true, 0, 474, 100, 374},     {10.7f, -0.5f, false, false, 10, -1, 110, 99},
      {-3.2f, 2, true, true, 643, 477, 543, 377},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offsetX << "," << c.offsetY << " " << c.mirror << c.flip);
    SpriteRecord& r = Place(1, 0, 0);
    engine->Spline(1, 1, 1, 0.5f, c.offsetX, c.offsetY, false, true, c.mirror, c.flip, false);
    EXPECT_FLOAT_EQ(r.X, c.startX);
    EXPECT_FLOAT_EQ(r.Y, c.startY);
    Steps(1, 2);
    EXPECT_FLOAT_EQ(r.X, c.stopX);
    EXPECT_FLOAT_EQ(r.Y, c.stopY);
  }
}

TEST_F(MoveEngineScriptTest, SplineTurnsToItsDirectionOnlyPastItsUpdateStep) {
  // A straight line to the right, 1 pixel a frame.
  engine->SplineAdd(1, 0, 0, 0, 0, 100, 0, 100, 0);
  SpriteRecord& r = Place(1, 0, 0);
  r.Rotate = 45;
  engine->Spline(1, 1, 1, 0.01f, 0, 0, false, false, false, false, true, 5.5f);
  EXPECT_EQ(r.RotateUpdateStep, 6);  // halves to even
  EXPECT_FLOAT_EQ(r.Rotate, 45);     // not reset
  std::vector<float> rotations;
  for (int i = 0; i < 20; ++i) {
    StepSpriteEngine(1);
    rotations.push_back(r.Rotate);
  }
  // The cubic with both bends on its ends eases in, so it takes a few frames to pass 6 px.
  EXPECT_FLOAT_EQ(rotations.front(), 45);
  EXPECT_FLOAT_EQ(rotations.back(), 90);
  EXPECT_GT(r.X, 6);
  EXPECT_FLOAT_EQ(r.RotateLastY, 0);
  EXPECT_GT(r.RotateLastX, 6);
  // Without RotateToDirection the rotation is left alone.
  Place(1, 0, 0).Rotate = 45;
  engine->Spline(1, 1, 1, 0.01f, 0, 0, false, false, false, false, false);
  Steps(1, 50);
  EXPECT_FLOAT_EQ(r.Rotate, 45);
}

TEST_F(MoveEngineScriptTest, SplineSegmentsOutsideTheTableRaiseError9) {
  AddBend(1);
  AddBend(2);
  SpriteRecord& r = Place(1, 5, 6);
  const std::array<int32_t, 2> runs[] = {{3, 3}, {1, 3}, {-1, 1}, {1, -1}};
  for (const auto& run : runs) {
    EXPECT_EQ(RaisedNumber([&] { engine->Spline(1, run[0], run[1], 0.5f); }), 9) << run[0] << ".." << run[1];
  }
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_FLOAT_EQ(r.X, 5);
  // Slot 0 exists, empty; a run that starts there is allowed.
  engine->Spline(1, 0, 1, 0.5f);
  EXPECT_FLOAT_EQ(r.X, 0);
  // A table that shrank under a running sprite: the step that reaches the missing
  // segment raises error 9 instead of reading past the table.
  engine->Spline(1, 1, 2, 0.5f);
  SpriteLayer().SplineTable.Reset(1);
  Steps(1, 1);
  EXPECT_EQ(RaisedNumber([] { StepSpriteEngine(1); }), 9);
}

}  // namespace
}  // namespace kwz
