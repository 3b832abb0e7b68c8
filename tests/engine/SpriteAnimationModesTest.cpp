// The play modes of a sprite's animation: what each setter starts, how the frame step
// advances each mode over several frames at a set Delta, and how each mode ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kwz210/SpriteAnimate.h>
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "engine/SpriteStepFixture.h"
#include "sprites/DirectionCodes.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteSteps.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class SpriteAnimationModesTest : public test::SpriteStepFixture {
 protected:
  // Entry 2: four frames along a row on textures 1..4, so the texture shown names the
  // frame. Entry 3: two frames in row 5 on textures 31, 32 with another cell size.
  // Entry 4: three frames in row 7 on textures 41..43.
  void SetUp() override {
    SpriteStepFixture::SetUp();
    ASSERT_TRUE(animate->Add(2, 0, 0, 32, 16, 4, "0,0,1,0,2,0,3,0", "1,2,3,4"));
    ASSERT_TRUE(animate->Add(3, 64, 96, 8, 8, 2, "0,5,1,5", "31,32"));
    ASSERT_TRUE(animate->Add(4, 0, 0, 32, 16, 3, "0,7,1,7,2,7", "41,42,43"));
  }

  // Steps sprite s n times; the texture shown after each step (0 once it is off).
  std::vector<int32_t> Shown(int32_t s, int n) {
    std::vector<int32_t> shown;
    for (int i = 0; i < n; ++i) shown.push_back(StepSpriteAnimation(s) ? S(s).Texture : 0);
    return shown;
  }

  std::shared_ptr<SpriteAnimate> animate = detail::MakeService<SpriteAnimate>();
};

TEST_F(SpriteAnimationModesTest, RepeatAdvancesByDeltaAndWrapsToTheFirstFrame) {
  animate->Repeat(1, 2, 0.05f);
  EXPECT_EQ(S(1).AnimMode, 1);
  EXPECT_EQ(S(1).Texture, 1);
  EXPECT_EQ(S(1).Width, 32);
  EXPECT_EQ(S(1).Height, 16);
  std::vector<float> positions;
  std::vector<int32_t> frames;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(StepSpriteAnimation(1));
    positions.push_back(S(1).Position);
    frames.push_back(S(1).XFrame + 1);
  }
  EXPECT_EQ(positions, (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 1.0f}));
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 1}));
  EXPECT_EQ(S(1).AnimMode, 1);

  // A step far past the end drops the overshoot: frame 1 every frame.
  animate->Repeat(2, 2, 1.0f);
  State().Delta = 20;
  EXPECT_EQ(Shown(2, 3), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(S(2).Position, 1.0f);
}

TEST_F(SpriteAnimationModesTest, RepeatCanSwitchTheEntryUnderTheRunningPosition) {
  animate->Repeat(1, 2, 0.05f);
  Shown(1, 2);  // position 2.0, frame 2
  animate->Repeat(1, 3, 99.0f, true);
  EXPECT_EQ(S(1).Speed, 0.05f);  // the new speed is ignored
  EXPECT_EQ(S(1).Position, 2.0f);
  EXPECT_EQ(S(1).Width, 8);  // the geometry follows at once
  EXPECT_EQ(S(1).SrcX, 64);
  EXPECT_EQ(S(1).Texture, 2);  // the frame at the next step
  ASSERT_TRUE(StepSpriteAnimation(1));
  EXPECT_EQ(S(1).Texture, 32);
  EXPECT_EQ(S(1).YFrame, 5);
}

TEST_F(SpriteAnimationModesTest, OnceStopsOnTheLastFrame) {
  animate->Once(1, 2, 0.1f);
  EXPECT_TRUE(animate->IsAnimating(1));
  EXPECT_EQ(Shown(1, 4), (std::vector<int32_t>{2, 3, 4, 4}));
  EXPECT_EQ(S(1).Position, 4.0f);
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_FALSE(animate->IsAnimating(1));
  EXPECT_EQ(S(1).Enabled, 1);
  EXPECT_EQ(Shown(1, 2), (std::vector<int32_t>{4, 4}));  // nothing runs in mode 0
  EXPECT_EQ(S(1).Position, 4.0f);
}

TEST_F(SpriteAnimationModesTest, CollideAndOnceThenTurnOffEndWithTheSpriteOff) {
  S(1).EngineType = 3;
  S(1).Delay = 0;
  S(2).EngineType = 3;
  animate->Collide(1, 2, 0.1f);
  animate->OnceThenTurnOff(2, 2, 0.1f);
  EXPECT_FALSE(S(1).CollideEnabled);  // at once
  EXPECT_TRUE(S(2).CollideEnabled);
  for (int32_t s : {1, 2}) {
    EXPECT_EQ(Shown(s, 4), (std::vector<int32_t>{2, 3, 4, 0})) << s;
    EXPECT_EQ(S(s).Enabled, 0);
    EXPECT_EQ(S(s).EngineType, 0);
    EXPECT_EQ(S(s).Delay, 0);
    EXPECT_EQ(S(s).Position, 1.0f);
    EXPECT_EQ(S(s).Texture, 4);  // the turn-off step shows no new frame
    EXPECT_NE(S(s).AnimMode, 0);  // kept: it plays on when switched on again
    EXPECT_FALSE(animate->IsAnimating(s));
  }
}

TEST_F(SpriteAnimationModesTest, HitSwitchesToTheNextEntryInTheEndingStep) {
  animate->Hit(1, 2, 0.1f, 3, 0.05f);
  EXPECT_EQ(S(1).AnimMode, 3);
  EXPECT_EQ(Shown(1, 3), (std::vector<int32_t>{2, 3, 4}));
  ASSERT_TRUE(StepSpriteAnimation(1));
  EXPECT_EQ(S(1).AnimMode, 1);
  EXPECT_EQ(S(1).AnimIndex, 3);
  EXPECT_EQ(S(1).Speed, 0.05f);
  EXPECT_EQ(S(1).Texture, 31);
  EXPECT_EQ(S(1).Width, 8);
  EXPECT_EQ(S(1).SrcY, 96);
  // Then it repeats the new entry.
  EXPECT_EQ(Shown(1, 6), (std::vector<int32_t>{31, 32, 32, 31, 31, 32}));
}

TEST_F(SpriteAnimationModesTest, DirectionPicksTheAnimationOfTheDirectionCode) {
  // Codes 2 (right) and 6 (left) have animations; 4 (down) has none.
  const std::string table = "0,0, 0,0, 2,1, 0,0, 0,0, 0,0, 3,1, 0,0, 4,1";
  EXPECT_FALSE(animate->Direction(1, 2, "2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1"));  // 8 pairs
  EXPECT_FALSE(animate->Direction(1, 2, table + ",5"));                         // 9.5 pairs
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_EQ(S(1).DirectionAnimIndex[2], 0);

  ASSERT_TRUE(animate->Direction(1, 2, table));
  EXPECT_EQ(S(1).AnimMode, 5);
  EXPECT_EQ(S(1).AnimIndex, 2);
  EXPECT_EQ(S(1).Speed, 1.0f);
  EXPECT_EQ(S(1).DirectionCode, 2);
  EXPECT_EQ(S(1).LastDirectionCode, 2);
  EXPECT_EQ(S(1).Texture, 1);

  State().Delta = 0.5f;  // half a frame a step
  EXPECT_EQ(Shown(1, 3), (std::vector<int32_t>{1, 2, 2}));
  // A code without an animation keeps the running one.
  S(1).DirectionCode = 4;
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{3}));
  EXPECT_EQ(S(1).LastDirectionCode, 4);
  // A code with one restarts at its first frame in the same step.
  S(1).DirectionCode = 6;
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{31}));
  EXPECT_EQ(S(1).AnimIndex, 3);
  EXPECT_EQ(S(1).Width, 8);
  EXPECT_EQ(S(1).Position, 1.0f);
  // Back to an earlier direction switches again.
  S(1).DirectionCode = 2;
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{1}));
  // A code outside 0..8 keeps the running animation instead of failing in the pass.
  S(1).DirectionCode = 12;
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{1}));
  EXPECT_EQ(S(1).AnimIndex, 2);
  EXPECT_EQ(S(1).Position, 1.5f);
}

TEST_F(SpriteAnimationModesTest, DirectionSpeedsAreWholeNumbers) {
  ASSERT_TRUE(animate->Direction(1, 0, "2,0.4,2,0.4,2,0.4,2,0.4,2,0.4,2,0.4,2,0.4,2,0.4,2,0.4"));
  EXPECT_EQ(S(1).Speed, 0.0f);
  EXPECT_EQ(Shown(1, 3), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(SpriteAnimationModesTest, DirectionRefusesAStartOrEntryOutsideTheTables) {
  const std::string table = "2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1";
  EXPECT_EQ(RaisedNumber([&] { animate->Direction(1, 9, table); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->Direction(1, -1, table); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->Direction(1, 0, "2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1,9,1"); }), 9);
  // The start code's pair must name an entry.
  EXPECT_EQ(RaisedNumber([&] { animate->Direction(1, 0, "0,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1"); }), 9);
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_EQ(S(1).DirectionAnimIndex[1], 0);
}

TEST_F(SpriteAnimationModesTest, HitAndDirectionHandsOverToTheDirectionAnimations) {
  ASSERT_TRUE(animate->Direction(1, 2, "0,0,0,0,2,1,0,0,0,0,0,0,3,1,0,0,0,0"));
  S(1).DirectionCode = 6;
  animate->HitAndDirection(1, 4, 0.1f);
  EXPECT_EQ(S(1).AnimMode, 7);
  EXPECT_EQ(Shown(1, 2), (std::vector<int32_t>{42, 43}));
  // The ending step keeps the frame of the step before.
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{43}));
  EXPECT_EQ(S(1).AnimMode, 5);
  EXPECT_EQ(S(1).LastDirectionCode, -1);
  // The next step plays the current direction's animation from its first frame.
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{31}));
  EXPECT_EQ(S(1).AnimIndex, 3);
  EXPECT_EQ(S(1).LastDirectionCode, 6);
}

TEST_F(SpriteAnimationModesTest, RepeatRoboMoveJumpsAFrameAtATimeUntilItLeavesItsBox) {
  S(1).X = 0;
  S(1).Y = 50;
  S(1).EngineType = 1;
  State().Delta = 4;
  // The counter grows 0.5 a step from 1: a jump every second step.
  animate->RepeatRoboMove(1, 2, 0.125f, 1, 8, 0, 0, 0, 20, 100);
  EXPECT_EQ(S(1).EngineType, 0);
  EXPECT_EQ(S(1).AnimMode, 8);
  EXPECT_EQ(S(1).Speed, 0.0f);
  EXPECT_EQ(S(1).DirectionCode, 2);
  EXPECT_EQ(S(1).Texture, 1);
  std::vector<float> xs;
  std::vector<int32_t> shown;
  for (int i = 0; i < 5; ++i) {
    shown.push_back(StepSpriteAnimation(1) ? S(1).Texture : 0);
    xs.push_back(S(1).X);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 8, 8, 16, 16}));
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 2, 3, 3}));
  EXPECT_EQ(S(1).Y, 50.0f);
  // The next jump lands at 24, beyond XMax 20.
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{0}));
  EXPECT_EQ(S(1).X, 24.0f);
  EXPECT_EQ(S(1).Enabled, 0);
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_EQ(S(1).Texture, 3);
}

TEST_F(SpriteAnimationModesTest, RepeatRoboMoveStopsInPlaceWhenItsLengthRunsOut) {
  State().Delta = 4;
  animate->RepeatRoboMove(1, 2, 0.125f, 1, 0, -3, -100, -100, 100, 100, 10);
  EXPECT_EQ(S(1).DirectionCode, 0);
  EXPECT_EQ(Shown(1, 2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(S(1).AnimMode, 8);
  // Length 10 - 12 falls below 1 in the third step; its frame is still set.
  EXPECT_EQ(Shown(1, 3), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_EQ(S(1).Enabled, 1);
  EXPECT_EQ(S(1).Y, -3.0f);
}

TEST_F(SpriteAnimationModesTest, DirectionCodeOfTheVelocityRoundsEachComponent) {
  struct Case {
    float x, y;
    int32_t code;
  };
  for (const Case c : {Case{0.5f, 0, 8}, Case{0.6f, 0, 2}, Case{0.6f, -0.6f, 1}, Case{-1, 1, 5}, Case{0, -1.5f, 0},
                       Case{0, 2, 4}, Case{1, 1, 3}, Case{-1, 0, 6}, Case{-1, -1, 7}}) {
    S(1).XDir = c.x;
    S(1).YDir = c.y;
    EXPECT_EQ(GetDirectionCode(1), c.code) << c.x << "," << c.y;
  }
}

TEST_F(SpriteAnimationModesTest, PauseKeepsTheModeAndPositionForContinue) {
  animate->Repeat(1, 2, 0.1f);
  Shown(1, 2);
  animate->Pause(1);
  EXPECT_EQ(S(1).AnimMode, 0);
  EXPECT_FALSE(animate->IsAnimating(1));
  EXPECT_EQ(Shown(1, 3), (std::vector<int32_t>{3, 3, 3}));
  animate->Continue(1);
  EXPECT_EQ(S(1).AnimMode, 1);
  EXPECT_EQ(animate->Position(1), 3.0f);
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{4}));

  animate->Continue(2);  // never paused
  EXPECT_EQ(S(2).AnimMode, 0);
  animate->Repeat(3, 2, 0.1f);
  animate->Off(3);
  EXPECT_EQ(S(3).AnimMode, 0);
  EXPECT_EQ(S(3).Texture, 1);
}

TEST_F(SpriteAnimationModesTest, IsAnimatingNeedsTheSpriteOn) {
  animate->Repeat(1, 2, 0.1f);
  EXPECT_TRUE(animate->IsAnimating(1));
  S(1).Enabled = 0;
  EXPECT_FALSE(animate->IsAnimating(1));
  EXPECT_EQ(S(1).AnimMode, 1);
}

TEST_F(SpriteAnimationModesTest, PositionAndSpeedReadAndWriteTheirFields) {
  animate->Repeat(1, 2, 0.1f);
  animate->Position(1, 3.5f);
  animate->Speed(1, 0.05f);
  EXPECT_EQ(animate->Position(1), 3.5f);
  EXPECT_EQ(animate->Speed(1), 0.05f);
  EXPECT_EQ(S(1).Texture, 1);  // nothing else changes until the step
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{4}));
  // A position below the first frame shows frame 1 rather than reading outside the entry.
  animate->Speed(1, 0);
  animate->Position(1, -2);
  EXPECT_EQ(Shown(1, 1), (std::vector<int32_t>{1}));
}

TEST_F(SpriteAnimationModesTest, AModeWithoutAStepOnlyRefreshesTheFrame) {
  animate->Repeat(1, 2, 0.1f);
  S(1).AnimMode = 9;
  S(1).Position = 3.7f;
  EXPECT_EQ(Shown(1, 2), (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(S(1).Position, 3.7f);
}

TEST_F(SpriteAnimationModesTest, BadIndexesRaiseErrorNineAndChangeNothing) {
  animate->Repeat(1, 2, 0.1f);
  Shown(1, 2);
  EXPECT_EQ(RaisedNumber([&] { animate->Repeat(1, 7, 0.5f); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->Repeat(1, 0, 0.5f, true); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->Once(1, -1, 0.5f); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->Hit(1, 2, 0.5f, 9, 0.5f); }), 9);
  EXPECT_EQ(RaisedNumber([&] { animate->RepeatRoboMove(1, 8, 1, 1, 1, 1, 0, 0, 9, 9); }), 9);
  EXPECT_EQ(S(1).AnimMode, 1);
  EXPECT_EQ(S(1).AnimIndex, 2);
  EXPECT_EQ(S(1).Speed, 0.1f);
  EXPECT_EQ(S(1).Position, 3.0f);
  EXPECT_EQ(S(1).XDir, 0.0f);
  for (int32_t s : {0, 5}) {
    EXPECT_EQ(RaisedNumber([&] { animate->Repeat(s, 2, 0.1f); }), 9);
    EXPECT_EQ(RaisedNumber([&] { animate->IsAnimating(s); }), 9);
    EXPECT_EQ(RaisedNumber([&] { StepSpriteAnimation(s); }), 9);
  }
  // An entry dropped from the table after the setter is refused by the step.
  S(2).AnimMode = 1;
  S(2).AnimIndex = 6;
  EXPECT_EQ(RaisedNumber([&] { StepSpriteAnimation(2); }), 9);
}

}  // namespace
}  // namespace kwz
