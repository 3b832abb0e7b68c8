// The sprite table: what Init builds and what resetting a record writes and keeps.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "platform/LargePages.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Drives the sprite table through the Sprite service and the global sprite state it fills. A test
// calls Init to build the tables, writes or resets records directly through S(), then reads the
// same state back. The sprite state is replaced by a fresh one before and after each test, but the
// animation table lives in State() and is not, so the tests that use it call Init first. Errors
// are checked by number with RaisedNumber, where 0 means that nothing was raised.
class SpriteTableTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    sprite = detail::MakeService<Sprite>();
  }
  void TearDown() override { SpriteLayer() = SpriteState{}; }
  SpriteState& S() { return SpriteLayer(); }
  std::shared_ptr<Sprite> sprite;
};

TEST_F(SpriteTableTest, InitBuildsEmptyTablesAndTheInitialOrder) {
  sprite->Init();
  EXPECT_EQ(S().SpriteTotal(), 100);
  EXPECT_EQ(S().SpriteData.Count(), 100);
  EXPECT_EQ(S().ZList.Count(), 100);

  sprite->Init(5);
  ASSERT_EQ(S().SpriteTotal(), 5);
  EXPECT_EQ(State().AnimTotal(), 1);
  EXPECT_EQ(State().AnimTable[1].AnimLength, 0);
  EXPECT_FALSE(State().AnimTable[1].Defined);
  // The order list runs against Zorder: position 1 holds sprite 5, whose Zorder is 5, and position
  // 5 holds sprite 1.
  for (int32_t p = 1; p <= 5; ++p) EXPECT_EQ(S().ZList[p], 6 - p);
  for (int32_t i = 1; i <= 5; ++i) {
    const SpriteRecord& r = S().SpriteTable[i];
    EXPECT_EQ(r.Zorder, i);
    EXPECT_EQ(r.Enabled, 0);
    // Never activated: nothing visible even if switched on.
    EXPECT_EQ(r.Mirror, 0);
    EXPECT_EQ(r.Flip, 0);
    // Init does not apply the defaults of ResetSpriteRecord, which sets the scales, Mirror and
    // Flip to 1 and CollideEnabled to True; a record ready for use needs both calls.
    EXPECT_EQ(r.Scaled, 0.0f);
    EXPECT_EQ(r.XScaled, 0.0f);
    EXPECT_FALSE(r.CollideEnabled);
    EXPECT_EQ(S().SpriteData[i].Data[10], 0.0f);
    EXPECT_EQ(S().SpriteData[i].DataString[1], "");
  }
}

TEST_F(SpriteTableTest, SecondInitDiscardsSpritesSlotsAndAnimations) {
  sprite->Init(4);
  // Sprite 2 exists both before and after the smaller Init, so a table that was only cut down to
  // size would still show these values.
  S().SpriteTable[2].X = 50;
  S().SpriteTable[2].Enabled = 1;
  S().SpriteData[2].Data[3] = 7;
  S().SpriteData[2].DataString[3] = "kept?";
  State().AnimTable.Resize(3);
  State().AnimTable[3].name = "walk";
  S().DefineTable.Resize(1);
  S().SortCursor = 3;

  sprite->Init(2);
  EXPECT_EQ(S().SpriteTotal(), 2);
  EXPECT_EQ(S().SpriteTable[2].X, 0.0f);
  EXPECT_EQ(S().SpriteTable[2].Enabled, 0);
  EXPECT_EQ(S().SpriteData[2].Data[3], 0.0f);
  EXPECT_EQ(S().SpriteData[2].DataString[3], "");
  EXPECT_EQ(State().AnimTotal(), 1);
  // Templates and the sort position are not the sprite table's to reset.
  EXPECT_EQ(S().DefineTotal(), 1);
  EXPECT_EQ(S().SortCursor, 3);
}

// Init has to refuse a count before it changes anything, so that a failed call leaves the previous
// sprites usable. The values written at sprite 3 and the second animation would be lost if the
// tables were rebuilt first.
TEST_F(SpriteTableTest, BadCountsRaiseAndLeaveTheTablesAsTheyWere) {
  sprite->Init(3);
  S().SpriteTable[3].X = 12;
  S().SpriteData[3].DataString[2] = "stay";
  State().AnimTable.Resize(2);
  // Zero and negative counts fail, and so do counts that are too large; 2000, which another test
  // builds, is still accepted.
  for (int32_t n : {0, -1, INT_MIN, INT_MAX, 10'000'000}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(RaisedNumber([&] { sprite->Init(n); }), err::InvalidProcedureCall);
    EXPECT_EQ(S().SpriteTotal(), 3);
    EXPECT_EQ(S().SpriteData.Count(), 3);
    EXPECT_EQ(S().ZList.Count(), 3);
    EXPECT_EQ(State().AnimTotal(), 2);
    EXPECT_EQ(S().SpriteTable[3].X, 12.0f);
    EXPECT_EQ(S().SpriteData[3].DataString[2], "stay");
  }
}

TEST_F(SpriteTableTest, LargeTablesSitOnHugePageBoundaries) {
  sprite->Init(2000);  // megabytes of records
  // Record 1 is the first of the table, so its address tells where the records begin; a remainder
  // of 0 puts that on a large-page boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&S().SpriteTable[1]) % platform::kLargePageBytes, 0u);
  S().SpriteTable[2000].X = 3;
  sprite->Init(2);  // and back to small tables
  EXPECT_EQ(S().SpriteTable[2].X, 0.0f);
}

// After Init(3) the sprite indexes run from 1 to 3, so 0 and 4 sit just outside. The array lines
// step one past an end: the slots run from 1 to 10, particles end at 100, directions at 8 and the
// arrays of an animation at 64.
TEST_F(SpriteTableTest, IndexesOutsideTheTablesRaiseNine) {
  sprite->Init(3);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteTable[0].X = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteTable[4].X = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteData[1].Data[0] = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteData[1].DataString[11] = "x"; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteTable[1].Particles[101].X = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { S().SpriteTable[1].DirectionAnimIndex[9] = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { State().AnimTable[1].Texture[65] = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { State().AnimTable[2].SrcX = 1; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { ResetSpriteRecord(0); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { ResetSpriteRecord(4); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->Zorder(4); }), err::SubscriptOutOfRange);
  // The boundaries themselves are inside.
  EXPECT_EQ(RaisedNumber([&] {
              // Particles start at 0, unlike the sprite table, which starts at 1.
              S().SpriteTable[1].Particles[0].X = 1;
              S().SpriteTable[3].Particles[100].X = 1;
              S().SpriteTable[3].DirectionAnimSpeed[8] = 1;
              State().AnimTable[1].YFrame[64] = 1;
            }),
            0);
}

// A record full of values that no default matches.
void Scribble(SpriteRecord& r) {
  r.Enabled = 1;
  r.EngineState = 1;
  r.X = 10.5f;
  r.Y = -4;
  r.Zorder = 2;
  r.OriginTopLeft = true;
  r.Blend = true;
  r.UpSFXChannel = r.OverSFXChannel = r.DownSFXChannel = 9;
  r.ButtonOverPlayed = r.ButtonDownPlayed = true;
  r.Red = r.Green = r.Blue = r.BaseRed = r.BaseGreen = r.BaseBlue = 3;
  r.FlashRed = 17;
  r.ShadowState = true;
  r.ShadowAlpha = 99;
  r.ShadowXOffset = r.ShadowYOffset = -7;
  r.ShadowRed = r.ShadowGreen = r.ShadowBlue = 5;
  r.ShadowRotation = 45;
  r.ShadowXScale = r.ShadowYScale = r.ShadowScaling = 3;
  r.XScaled = r.YScaled = r.Scaled = 2;
  r.Mirror = r.Flip = -1;
  r.ScaleActive = r.XScaleActive = r.YScaleActive = r.AlphaActive = r.RotateActive = true;
  r.ScaleDir = 0.25f;
  r.Alpha = 12;
  r.Rotate = 90;
  r.RotateTargetSprite = 3;
  r.EngineType = 41;
  r.PendingEngineType = 2;
  r.Delay = 500;
  r.XDir = 1.5f;
  r.EngineParam9 = 8;
  r.Texture = 4;
  r.SrcX = 1;
  r.SrcY = 2;
  r.XFrame = 3;
  r.YFrame = 4;
  // An odd width and a different height tell the derived sizes apart: half of 33 is 16.5, half of
  // 16 is 8, and a whole-number division would give 16.
  r.Width = 33;
  r.Height = 16;
  r.AnimMode = 2;
  r.AnimIndex = 5;
  r.Speed = 0.5f;
  r.TurnOffWithTarget = true;
  r.CollideEnabled = false;
  r.CollideAsCircle = true;
  r.CollideXOffset = r.CollideYOffset = 6;
  r.CollideWidth = r.CollideHeight = r.CollideRadius = 1;
  r.MoveAreaXOffset = r.MoveAreaYOffset = r.MoveAreaWidth = r.MoveAreaHeight = 1;
  r.ButtonPressed = 1;
  r.ButtonClicked = true;
  r.ID1 = r.ID2 = r.Hits = 6;
  r.Shaking = true;
  r.ShakeLength = 100;
  r.ParticleStyle = 12;
  r.ParticleTotal = 40;
  r.Particles[7].Alpha = 200;
  r.SplineIndex = 3;
}

TEST_F(SpriteTableTest, ResetWritesEveryDefault) {
  sprite->Init(3);
  // The reference is taken before the reset and read after it, which holds because the reset
  // writes the record in place and does not resize the table.
  SpriteRecord& r = S().SpriteTable[2];
  Scribble(r);
  S().SpriteData[2].Data.Fill(4.5f);
  S().SpriteData[2].DataString.Fill("text");

  ResetSpriteRecord(2);

  EXPECT_EQ(r.EngineState, 0);
  EXPECT_FALSE(r.Blend);
  EXPECT_EQ(r.UpSFXChannel + r.OverSFXChannel + r.DownSFXChannel, 0);
  EXPECT_FALSE(r.ButtonOverPlayed);
  EXPECT_FALSE(r.ButtonDownPlayed);
  for (float c : {r.Red, r.Green, r.Blue, r.BaseRed, r.BaseGreen, r.BaseBlue, r.Alpha}) EXPECT_EQ(c, 255.0f);
  EXPECT_FALSE(r.ShadowState);
  EXPECT_EQ(r.ShadowAlpha, 40.0f);
  EXPECT_EQ(r.ShadowXOffset, 2);
  EXPECT_EQ(r.ShadowYOffset, 2);
  for (float v : {r.ShadowRed, r.ShadowGreen, r.ShadowBlue, r.ShadowRotation, r.Rotate}) EXPECT_EQ(v, 0.0f);
  for (float v : {r.ShadowXScale, r.ShadowYScale, r.ShadowScaling, r.XScaled, r.YScaled, r.Scaled})
    EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(r.Mirror, 1);
  EXPECT_EQ(r.Flip, 1);
  for (bool flag : {bool(r.ScaleActive), bool(r.XScaleActive), bool(r.YScaleActive), bool(r.AlphaActive),
                    bool(r.RotateActive), bool(r.Shaking), bool(r.TurnOffWithTarget), bool(r.CollideAsCircle),
                    bool(r.ButtonClicked)})
    EXPECT_FALSE(flag);
  EXPECT_EQ(r.RotateTargetSprite, 0);
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.PendingEngineType, 0);
  EXPECT_EQ(r.Delay, 0);
  EXPECT_EQ(r.AnimMode, 0);
  EXPECT_EQ(r.AnimIndex, 0);
  EXPECT_TRUE(r.CollideEnabled);
  EXPECT_EQ(r.CollideEnabled.Raw(), -1);  // a record's True is -1
  EXPECT_EQ(r.CollideXOffset, 0.0f);
  EXPECT_EQ(r.CollideYOffset, 0.0f);
  // The collision and move areas are copied from the Width and Height the record holds at the time
  // of the reset, replacing the 1s from Scribble; a sprite's size therefore has to be set first
  // for the areas to fit it.
  EXPECT_EQ(r.CollideWidth, 33.0f);
  EXPECT_EQ(r.CollideHeight, 16.0f);
  EXPECT_EQ(r.CollideRadius, 16.5f);  // the odd width keeps its half pixel
  EXPECT_EQ(r.MoveAreaXOffset, 0.0f);
  EXPECT_EQ(r.MoveAreaYOffset, 0.0f);
  EXPECT_EQ(r.MoveAreaWidth, 33.0f);
  EXPECT_EQ(r.MoveAreaHeight, 16.0f);
  EXPECT_EQ(r.ButtonPressed, 0);
  EXPECT_EQ(r.ID1, 0);
  EXPECT_EQ(r.ID2, 0);
  EXPECT_EQ(r.Hits, 0);
  EXPECT_EQ(r.ParticleStyle, 0.0f);
  for (int32_t i = 1; i <= 10; ++i) {
    EXPECT_EQ(S().SpriteData[2].Data[i], 0.0f);
    EXPECT_EQ(S().SpriteData[2].DataString[i], "");
  }
}

TEST_F(SpriteTableTest, ResetKeepsPlaceCellAndInertParameters) {
  sprite->Init(3);
  SpriteRecord& r = S().SpriteTable[2];
  Scribble(r);
  S().SpriteData[3].Data[1] = 9;  // a neighbour's slots are not touched

  ResetSpriteRecord(2);

  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.X, 10.5f);
  EXPECT_EQ(r.Y, -4.0f);
  EXPECT_EQ(r.Zorder, 2);
  EXPECT_TRUE(r.OriginTopLeft);
  EXPECT_EQ(r.Texture, 4);
  EXPECT_EQ(r.SrcX, 1);
  EXPECT_EQ(r.SrcY, 2);
  EXPECT_EQ(r.XFrame, 3);
  EXPECT_EQ(r.YFrame, 4);
  EXPECT_EQ(r.Width, 33);
  EXPECT_EQ(r.Height, 16);
  // Parameters stay behind their switched-off selectors.
  EXPECT_EQ(r.FlashRed, 17.0f);
  // The reset clears ScaleActive but not ScaleDir, so switching a step back on without new
  // parameters would find these old values.
  EXPECT_EQ(r.ScaleDir, 0.25f);
  EXPECT_EQ(r.XDir, 1.5f);
  EXPECT_EQ(r.EngineParam9, 8.0f);
  EXPECT_EQ(r.Speed, 0.5f);
  EXPECT_EQ(r.ShakeLength, 100.0f);
  EXPECT_EQ(r.ParticleTotal, 40.0f);
  EXPECT_EQ(r.Particles[7].Alpha, 200.0f);
  EXPECT_EQ(r.SplineIndex, 3);
  EXPECT_EQ(S().SpriteData[3].Data[1], 9.0f);
  // Init left Mirror at 0 and a reset writes 1, so 0 here shows that record 1 was not reset as
  // well.
  EXPECT_EQ(S().SpriteTable[1].Mirror, 0);  // other records untouched
}

TEST_F(SpriteTableTest, FindSpriteDefineIndexMatchesTheFirstNameIgnoringCase) {
  EXPECT_EQ(FindSpriteDefineIndex("ship"), 0);  // no templates
  EXPECT_EQ(FindSpriteDefineIndex(""), 0);
  S().DefineTable.Resize(3);
  S().DefineTable[0].name = "Ghost";  // entry 0 is never a template
  S().DefineTable[1].name = "Rock";
  S().DefineTable[2].name = "Ship";
  S().DefineTable[3].name = "SHIP";
  // Entries 2 and 3 both match without regard to case, and the lower index wins.
  EXPECT_EQ(FindSpriteDefineIndex("sHiP"), 2);
  EXPECT_EQ(FindSpriteDefineIndex("rock"), 1);
  // 0 is the answer for no match, so a name that stands only in entry 0 counts as not found.
  EXPECT_EQ(FindSpriteDefineIndex("ghost"), 0);
  // The trailing space counts, as names are compared without trimming.
  EXPECT_EQ(FindSpriteDefineIndex("Ship "), 0);
  EXPECT_EQ(FindSpriteDefineIndex(""), 0);
}

}  // namespace
}  // namespace kwz
