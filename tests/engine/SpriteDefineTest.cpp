// Sprite templates: what Add stores and what Activate stamps onto a sprite.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include <kwz210/Sprite.h>
#include <kwz210/SpriteDefine.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteTables.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Templates go in through Add and reach a sprite through Activate, and the results are read
// straight from the sprite state that both services share. SetUp replaces that state and Init(6)
// sizes the tables, so a test starts with no templates and with sprites 1 to 6. MakeBusy fills a
// sprite with values that a reset would clear, which lets the checks tell a stamped sprite from an
// untouched one. TearDown puts an empty state back, since the state is global and would otherwise
// leak into the next test.
class SpriteDefineTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    sprite = detail::MakeService<Sprite>();
    define = detail::MakeService<SpriteDefine>();
    sprite->Init(6);
  }
  void TearDown() override { SpriteLayer() = SpriteState{}; }
  SpriteState& S() { return SpriteLayer(); }
  // Hands out the live record, so a reference taken before a call shows what the call changed.
  SpriteRecord& R(int32_t i) { return S().SpriteTable[i]; }
  // A sprite in flight with user values, on a 40 x 30 cell.
  void MakeBusy(int32_t i) {
    sprite->Activate(i, 1, 2, 7, 3, 4, 5, 6, 40, 30);
    R(i).EngineType = 12;
    R(i).AnimMode = 3;
    R(i).AlphaActive = true;
    R(i).Alpha = 9;
    R(i).CollideEnabled = false;
    S().SpriteData[i].Data[3] = 5;
    S().SpriteData[i].DataString[1] = "one";
  }
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<SpriteDefine> define;
};

TEST_F(SpriteDefineTest, AddDerivesCollisionSizesFromWhatIsGiven) {
  struct Case {
    const char* what;
    int32_t width, height;
    bool box;
    float cw, ch, cr;
    // Whole numbers, because given sizes are rounded when they are stored.
    int32_t width_out, height_out, radius_out;
  };
  // A size of -1 or less counts as not given: width and height then come from the cell, the radius
  // from half the collision width. Halves round to even, so 33 / 2 = 16.5 gives 16 but 35 / 2 =
  // 17.5 gives 18, and a given 12.5 is stored as 12 but 13.5 as 14.
  const Case cases[] = {
      {"all defaults", 32, 24, true, -1, -1, -1, 32, 24, 16},
      {"odd cell, halves to even", 33, 24, false, -1, -1, -1, 33, 24, 16},
      {"half of 35 to even", 35, 24, false, -1, -1, -1, 35, 24, 18},
      {"radius from collision width", 33, 24, false, 10, -1, -1, 10, 24, 5},
      {"given radius rounded", 33, 24, false, -1, -1, 7.5f, 33, 24, 8},
      {"given sizes rounded", 33, 24, true, 12.5f, 13.5f, 6.5f, 12, 14, 6},
      {"below -1 is not given", 20, 10, true, -5, -1.5f, -3, 20, 10, 10},
      {"-0.5 is given", 20, 10, true, -0.5f, -0.5f, -0.5f, 0, 0, 0},
      {"collision width 0 halves to 0", 20, 10, false, 0, -1, -1, 0, 10, 0},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    define->Add(c.what, 2, 3, 4, c.width, c.height, false, c.box, 1.5f, -2.5f, c.cw, c.ch, c.cr);
    // Templates are numbered from 1 in the order they were added. The test stops here on a wrong
    // total, before the entry is read.
    ASSERT_EQ(S().DefineTotal(), ++n);
    const DefineRecord& d = S().DefineTable[n];
    EXPECT_EQ(d.name, c.what);
    EXPECT_EQ(d.Texture, 2);
    EXPECT_EQ(d.SrcX, 3);
    EXPECT_EQ(d.SrcY, 4);
    EXPECT_EQ(d.Width, c.width);
    EXPECT_EQ(d.Height, c.height);
    EXPECT_FALSE(d.OriginTopLeft);
    EXPECT_EQ(bool{d.CollideAsBox}, c.box);
    EXPECT_EQ(d.CollideXOffset, 1.5f);
    EXPECT_EQ(d.CollideYOffset, -2.5f);
    EXPECT_EQ(d.CollideWidth, c.width_out);
    EXPECT_EQ(d.CollideHeight, c.height_out);
    EXPECT_EQ(d.CollideRadius, c.radius_out);
  }
  // Earlier entries survive every growth.
  EXPECT_EQ(S().DefineTable[1].name, "all defaults");
  EXPECT_EQ(S().DefineTable[1].CollideRadius, 16);

  define->Add("plain", 1, 0, 0, 8, 8);
  EXPECT_TRUE(S().DefineTable[n + 1].OriginTopLeft);
  EXPECT_TRUE(S().DefineTable[n + 1].CollideAsBox);
  EXPECT_EQ(S().DefineTable[n + 1].CollideXOffset, 0.0f);

  // A size no Long holds overflows and adds nothing.
  EXPECT_EQ(RaisedNumber([&] { define->Add("huge", 1, 0, 0, 8, 8, true, true, 0, 0, 1e10f); }), err::Overflow);
  EXPECT_EQ(S().DefineTotal(), n + 1);
}

TEST_F(SpriteDefineTest, ActivateWithoutAMatchingTemplateLeavesTheSpriteAlone) {
  MakeBusy(2);
  // No template exists yet, so this fails on an empty table; the later calls fail on a name that
  // does not match.
  EXPECT_FALSE(define->Activate(2, "Ship", 50, 60));
  define->Add("Ship", 1, 0, 0, 16, 16);
  // The whole name has to match, a leading part of it is not enough.
  EXPECT_FALSE(define->Activate(2, "Shi", 50, 60));
  EXPECT_FALSE(define->Activate(2, "", 50, 60));
  EXPECT_EQ(R(2).X, 1.0f);
  EXPECT_EQ(R(2).EngineType, 12);
  EXPECT_EQ(S().SpriteData[2].Data[3], 5.0f);
}

TEST_F(SpriteDefineTest, NamesMatchIgnoringCaseAndTheFirstOfTwinsWins) {
  define->Add("Ship", 1, 10, 0, 16, 16);
  define->Add("ship", 2, 20, 0, 24, 24);
  for (const char* name : {"Ship", "SHIP", "sHiP", "ship"}) {
    SCOPED_TRACE(name);
    // Cleared in every round, so that the 1 checked below must come from this call and not from
    // the one before.
    R(1).Texture = 0;
    EXPECT_TRUE(define->Activate(1, name, 0, 0));
    EXPECT_EQ(R(1).Texture, 1);
    EXPECT_EQ(R(1).SrcX, 10);
  }
}

TEST_F(SpriteDefineTest, ActivateStampsTheTemplateOnAResetSprite) {
  // The collision sizes 30, 18 and 12 differ from what the 33 x 20 cell would give by default (33,
  // 20 and 16), so a template that lost them would show.
  define->Add("orb", 3, 64, 32, 33, 20, false, false, 2, 3, 30, 18, 12);
  MakeBusy(4);
  sprite->Zorder(4, 1);
  // Taken after Zorder has moved the sprite and before Activate, to prove that stamping leaves the
  // order list alone.
  const int32_t front = S().ZList[6];

  EXPECT_TRUE(define->Activate(4, "ORB", 100.5f, 200));

  const SpriteRecord& r = R(4);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.X, 100.5f);
  EXPECT_EQ(r.Y, 200.0f);
  EXPECT_EQ(r.Texture, 3);
  EXPECT_EQ(r.SrcX, 64);
  EXPECT_EQ(r.SrcY, 32);
  EXPECT_EQ(r.Width, 33);
  EXPECT_EQ(r.Height, 20);
  EXPECT_FALSE(r.OriginTopLeft);
  EXPECT_EQ(r.XFrame, 0);
  EXPECT_EQ(r.YFrame, 0);
  EXPECT_TRUE(r.CollideAsCircle);
  EXPECT_TRUE(r.CollideEnabled);
  EXPECT_EQ(r.CollideXOffset, 2.0f);
  EXPECT_EQ(r.CollideYOffset, 3.0f);
  EXPECT_EQ(r.CollideWidth, 30.0f);
  EXPECT_EQ(r.CollideHeight, 18.0f);
  EXPECT_EQ(r.CollideRadius, 12.0f);
  // The movement box follows the template's cell, not the 40 x 30 one shown before.
  EXPECT_EQ(r.MoveAreaWidth, 33.0f);
  EXPECT_EQ(r.MoveAreaHeight, 20.0f);
  // Reset exactly as after Sprite.Activate.
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.AnimMode, 0);
  EXPECT_FALSE(r.AlphaActive);
  EXPECT_EQ(r.Alpha, 255.0f);
  EXPECT_EQ(r.Mirror, 1);
  EXPECT_EQ(S().SpriteData[4].Data[3], 0.0f);
  EXPECT_EQ(S().SpriteData[4].DataString[1], "");
  // The draw order stays.
  EXPECT_EQ(r.Zorder, 1);
  EXPECT_EQ(S().ZList[6], front);

  // A box template gives a box.
  define->Add("crate", 1, 0, 0, 32, 24);
  // The same sprite is stamped again and r still refers to its record. Circle, offsets and sizes
  // of the first template must all be replaced, with the radius back at 32 / 2 = 16.
  EXPECT_TRUE(define->Activate(4, "crate", 0, 0));
  EXPECT_FALSE(r.CollideAsCircle);
  EXPECT_EQ(r.CollideWidth, 32.0f);
  EXPECT_EQ(r.CollideHeight, 24.0f);
  EXPECT_EQ(r.CollideRadius, 16.0f);
  EXPECT_EQ(r.CollideXOffset, 0.0f);
}

TEST_F(SpriteDefineTest, ActivateCanLeaveTheSpriteOff) {
  define->Add("mine", 2, 0, 0, 10, 10);
  MakeBusy(3);
  // The last argument controls just the switch: position, texture and the reset are applied as for
  // a sprite that goes on.
  EXPECT_TRUE(define->Activate(3, "mine", 5, 6, false));
  EXPECT_EQ(R(3).Enabled, 0);
  EXPECT_FALSE(sprite->Enabled(3));
  EXPECT_EQ(R(3).X, 5.0f);
  EXPECT_EQ(R(3).Texture, 2);
  EXPECT_EQ(R(3).EngineType, 0);
  EXPECT_EQ(S().SpriteData[3].Data[3], 0.0f);
}

TEST_F(SpriteDefineTest, ASpriteOutsideTheTableRaisesNineAndChangesNothing) {
  define->Add("ship", 1, 0, 0, 16, 16);
  // Both sides of the valid range 1 to 6, with 7 as the first index past it and INT_MAX as the far
  // end.
  for (int32_t bad : {0, -1, 7, INT_MAX}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RaisedNumber([&] { define->Activate(bad, "ship", 1, 1); }), err::SubscriptOutOfRange);
  }
  // None of the refused calls may have stamped a sprite that does exist.
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(R(i).Enabled, 0);
  // An unknown name is answered before the index is looked at.
  EXPECT_FALSE(define->Activate(99, "boat", 1, 1));
}

}  // namespace
}  // namespace kwz
