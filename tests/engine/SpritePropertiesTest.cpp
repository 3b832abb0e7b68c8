// Activating, copying and switching off sprites, and what the property members store.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "maps/MapLayer.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteTables.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Each test starts from empty sprite and map state with twelve sprites, calls through the public
// Sprite object, then reads the stored records directly with R and D. Checking the raw fields
// keeps a setter and getter that share the same mistake from agreeing with each other. The layers
// are process-wide state, so they are cleared on both sides of a test.
class SpritePropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    MapLayer().Map = MapState{};
    // Pi is assigned before the two table builders run, and the tables are ready before a test
    // body starts, since the rotation cases depend on them.
    State().Pi = 3.14159265358979;
    BuildTrigTables();
    BuildAngleTables();
    sprite = detail::MakeService<Sprite>();
    // Twelve is what the range checks below count on: 1 to 12 are valid, while 0 and 13 are the
    // nearest indexes that must raise.
    sprite->Init(12);
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    MapLayer().Map = MapState{};
  }
  // This returns a reference into the live table, so one taken before a call also shows what that
  // call wrote.
  SpriteRecord& R(int32_t i) { return SpriteLayer().SpriteTable[i]; }
  SpriteDataRecord& D(int32_t i) { return SpriteLayer().SpriteData[i]; }
  // A sprite in full flight: moving, animating, fading, emitting, holding user values.
  void MakeBusy(int32_t i) {
    // The values differ from what Activate resets them to, for example EngineType 41 against 0,
    // Alpha 12 against 255 and Scaled 3 against 1, so a field left out of the reset shows up.
    // Tests also rely on the exact numbers, such as Delay 70 and ParticleStyle 4 in the TurnOff
    // cases. Changing one here means changing the expectations there.
    SpriteRecord& r = R(i);
    r.Enabled = 1;
    r.EngineType = 41;
    r.XDir = 1.5f;
    r.EngineParam3 = 9;
    r.AnimMode = 2;
    r.AlphaActive = true;
    r.Alpha = 12;
    r.Scaled = 3;
    r.ParticleStyle = 4;
    r.Delay = 70;
    D(i).Data[3] = 5;
    D(i).DataString[3] = "five";
  }
  std::shared_ptr<Sprite> sprite;
};

TEST_F(SpritePropertiesTest, ActivateStoresTheCellAndResetsEverythingElse) {
  MakeBusy(4);
  sprite->Zorder(4, 1);
  // The snapshot is taken after Zorder has changed the list and before Activate, so the comparison
  // at the end isolates what Activate does.
  const std::vector<int32_t> order(SpriteLayer().ZList.begin(), SpriteLayer().ZList.end());

  // After the position come texture, SrcX, SrcY, XFrame, YFrame, width and height. All seven are
  // different numbers, so two swapped arguments cannot pass unnoticed.
  sprite->Activate(4, 10.5f, -20, 3, 1, 2, 5, 6, 32, 16);

  const SpriteRecord& r = R(4);
  EXPECT_EQ(r.Enabled, 1);
  EXPECT_EQ(r.X, 10.5f);
  EXPECT_EQ(r.Y, -20.0f);
  EXPECT_TRUE(r.OriginTopLeft);
  EXPECT_EQ(r.Texture, 3);
  EXPECT_EQ(r.SrcX, 1);
  EXPECT_EQ(r.SrcY, 2);
  EXPECT_EQ(r.XFrame, 5);
  EXPECT_EQ(r.YFrame, 6);
  EXPECT_EQ(r.Width, 32);
  EXPECT_EQ(r.Height, 16);
  // Standing still, showing its cell, opaque, emitting nothing; old parameters inert.
  EXPECT_EQ(r.EngineType, 0);
  EXPECT_EQ(r.AnimMode, 0);
  EXPECT_FALSE(r.AlphaActive);
  EXPECT_EQ(r.Alpha, 255.0f);
  EXPECT_EQ(r.Scaled, 1.0f);
  EXPECT_EQ(r.ParticleStyle, 0.0f);
  EXPECT_EQ(r.Delay, 0);
  // XDir and EngineParam3 keep their busy values. With EngineType at 0 the sprite stands still
  // whatever they hold, so code that later sets an engine type must not assume that they were
  // zeroed.
  EXPECT_EQ(r.XDir, 1.5f);
  EXPECT_EQ(r.EngineParam3, 9.0f);
  EXPECT_EQ(D(4).Data[3], 0.0f);
  EXPECT_EQ(D(4).DataString[3], "");
  // The default boxes take the new cell.
  EXPECT_EQ(r.CollideWidth, 32.0f);
  EXPECT_EQ(r.CollideHeight, 16.0f);
  EXPECT_EQ(r.CollideRadius, 16.0f);
  EXPECT_EQ(r.MoveAreaWidth, 32.0f);
  EXPECT_EQ(r.MoveAreaHeight, 16.0f);
  // The draw order is not Activate's.
  EXPECT_EQ(r.Zorder, 1);
  EXPECT_EQ(std::vector<int32_t>(SpriteLayer().ZList.begin(), SpriteLayer().ZList.end()), order);
}

TEST_F(SpritePropertiesTest, ActivateOptionsSetOriginAndOnFlag) {
  struct Case {
    bool origin, enabled;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.origin) + " " + std::to_string(c.enabled));
    // Making the sprite busy again on each pass matters: otherwise the reset done in the first
    // case would satisfy the checks of the later ones.
    MakeBusy(2);
    sprite->Activate(2, 7, 8, 1, 0, 0, 0, 0, 33, 10, c.origin, c.enabled);
    EXPECT_EQ(sprite->Enabled(2), c.enabled);
    EXPECT_EQ(R(2).Enabled, c.enabled ? 1 : 0);
    EXPECT_EQ(bool{R(2).OriginTopLeft}, c.origin);
    // Off or on, fully reset and placed.
    EXPECT_EQ(R(2).EngineType, 0);
    EXPECT_EQ(D(2).Data[3], 0.0f);
    EXPECT_EQ(R(2).X, 7.0f);
    // The width is odd on purpose: half of 33 is 16.5, where integer division would give 16. Half
    // the height would be 5.
    EXPECT_EQ(R(2).CollideRadius, 16.5f);
  }
}

// A fractional tile number is rounded to the nearest whole tile, and an exact half goes to the
// even neighbour: 2.5 and 3.5 become 2 and 4, while 4.5 drops to 4. Rounding halves up would give
// 3 and 5 for the first and last of these.
TEST_F(SpritePropertiesTest, MapTileNumbersRoundHalvesToEven) {
  MapState& map = MapLayer().Map;
  map.TileWidth = 16;
  map.TileHeight = 8;
  // Two textures of one row of two tiles: tile n is cell ((n - 1) % 2) of texture (n + 1) / 2.
  map.TileSrc = TileSourceTable(16, 8, 2, 1, 2);
  // Odd tiles sit at 0 and even ones at 17, which is the 16 pixel tile width plus one pixel
  // between cells. Tile 4, for instance, gives 3 % 2 * 17 = 17 on texture (4 + 1) / 2 = 2.
  const auto srcX = [](int32_t used) { return (used - 1) % 2 * 17; };

  struct Case {
    float tile;
    int32_t used;
  };
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{1.4f, 1}, Case{0.5f, 0}, Case{4.5f, 4}}) {
    SCOPED_TRACE(c.tile);
    if (c.used == 0) {
      // Tile 0 is no tile: nothing happens to the sprite.
      MakeBusy(3);
      // 0.5 rounds to 0 and raises. The engine type still being 41 shows that the sprite was not
      // reset before the tile number was rejected.
      EXPECT_EQ(RaisedNumber([&] { sprite->SetMapTileToSprite(c.tile, 3, 1, 2); }), err::SubscriptOutOfRange);
      EXPECT_EQ(R(3).EngineType, 41);
      continue;
    }
    MakeBusy(3);
    sprite->SetMapTileToSprite(c.tile, 3, 40, 50);
    EXPECT_EQ(R(3).Texture, (c.used + 1) / 2);
    EXPECT_EQ(R(3).SrcX, srcX(c.used));
    EXPECT_EQ(R(3).SrcY, 0);
    EXPECT_EQ(R(3).XFrame, 0);
    EXPECT_EQ(R(3).Width, 16);
    EXPECT_EQ(R(3).Height, 8);
    // The collision box and the cleared engine type show that placing a tile resets the sprite as
    // Activate does, rather than just swapping its picture.
    EXPECT_EQ(R(3).CollideWidth, 16.0f);
    EXPECT_EQ(R(3).X, 40.0f);
    EXPECT_EQ(R(3).Y, 50.0f);
    EXPECT_TRUE(R(3).OriginTopLeft);
    EXPECT_EQ(R(3).Enabled, 1);
    EXPECT_EQ(R(3).EngineType, 0);
  }
  // Two textures of two tiles make four, so 5 is the first number past the end.
  EXPECT_EQ(RaisedNumber([&] { sprite->SetMapTileToSprite(5, 3, 1, 2); }), err::SubscriptOutOfRange);
}

TEST_F(SpritePropertiesTest, CopyClonesRecordAndUserSlotsButNotTheDrawOrder) {
  MakeBusy(5);
  // These fields reach into the nested particle array and the last user slot, so a copy that
  // stopped at the plain fields would be caught.
  R(5).Particles[9].Alpha = 77;
  R(5).SplineIndex = 4;
  D(5).DataString[10] = "ten";
  sprite->Zorder(5, 2);
  // Every copy ends up reporting layer 2, yet ZList must stay exactly as it was here. Copying
  // therefore changes the stored layer number without re-sorting the draw order.
  const std::vector<int32_t> order(SpriteLayer().ZList.begin(), SpriteLayer().ZList.end());

  sprite->Copy(5, 10, 12);

  for (int32_t t = 10; t <= 12; ++t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(sprite->Enabled(t));
    EXPECT_EQ(R(t).EngineType, 41);
    EXPECT_EQ(R(t).Particles[9].Alpha, 77.0f);
    EXPECT_EQ(R(t).SplineIndex, 4);
    EXPECT_EQ(sprite->Data(t, 3), 5.0f);
    EXPECT_EQ(sprite->DataString(t, 10), "ten");
    EXPECT_EQ(sprite->Zorder(t), 2);
  }
  EXPECT_EQ(std::vector<int32_t>(SpriteLayer().ZList.begin(), SpriteLayer().ZList.end()), order);
  // Sprite 9 lies just below the target range and must not be touched.
  EXPECT_FALSE(sprite->Enabled(9));

  // A source inside its own range stays as it was; the others take its copy.
  R(2).X = 42;
  const int32_t layer = R(2).Zorder;
  sprite->Copy(2, 1, 3);
  EXPECT_EQ(R(1).X, 42.0f);
  EXPECT_EQ(R(3).X, 42.0f);
  EXPECT_EQ(R(1).Zorder, layer);
  EXPECT_EQ(R(3).Zorder, layer);
  EXPECT_EQ(R(2).Zorder, layer);

  // An empty range copies nothing; a range reaching past the table copies nothing at all.
  sprite->Copy(5, 8, 7);
  EXPECT_FALSE(sprite->Enabled(8));
  // Targets 8 to 12 are valid and only 13 is not. Sprite 8 still being off at the end proves that
  // the whole range is checked before the first record is written. The last call does the same for
  // a bad source with a good target.
  EXPECT_EQ(RaisedNumber([&] { sprite->Copy(5, 8, 13); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { sprite->Copy(5, 0, 8); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { sprite->Copy(13, 8, 8); }), err::SubscriptOutOfRange);
  EXPECT_FALSE(sprite->Enabled(8));
}

// The two flags are independent: one clears the pending delay, the other stops the emitter. Each
// case expects either 0 or the value MakeBusy stored, 70 for the delay and 4 for the particle
// style.
TEST_F(SpritePropertiesTest, TurnOffDecidesTheDelayAndTheEmitter) {
  struct Case {
    bool clearDelay, stopParticles;
    int32_t delay;
    float particles;
  };
  for (const Case c : {Case{true, true, 0, 0}, Case{false, false, 70, 4}, Case{true, false, 0, 4},
                       Case{false, true, 70, 0}}) {
    SCOPED_TRACE(std::to_string(c.clearDelay) + " " + std::to_string(c.stopParticles));
    MakeBusy(6);
    sprite->TurnOff(6, c.clearDelay, c.stopParticles);
    EXPECT_EQ(R(6).Enabled, 0);
    EXPECT_EQ(R(6).Delay, c.delay);
    EXPECT_EQ(R(6).ParticleStyle, c.particles);
    EXPECT_EQ(R(6).EngineType, 41);  // resumes when switched on again
  }
  MakeBusy(6);
  // Left out, both options count as true, so a plain TurnOff also cancels a delayed return.
  sprite->TurnOff(6);
  EXPECT_EQ(R(6).Delay, 0);
  EXPECT_EQ(R(6).ParticleStyle, 0.0f);

  // let Enabled flips the flag and nothing else.
  sprite->Enabled(6, true);
  EXPECT_EQ(R(6).Enabled, 1);
  EXPECT_EQ(R(6).EngineType, 41);
  // The delay has to be set again because the TurnOff above cleared it; at 0 the check below could
  // not tell whether Enabled had kept it.
  R(6).Delay = 30;
  sprite->Enabled(6, false);
  EXPECT_EQ(R(6).Enabled, 0);
  EXPECT_EQ(R(6).Delay, 30);
  EXPECT_EQ(D(6).Data[3], 5.0f);
}

// The fields hold a sign rather than a flag, and the getter answers true for -1 alone. Both 1 and
// 0 read as false, so code that tests the raw field for non-zero would be wrong.
TEST_F(SpritePropertiesTest, MirrorAndFlipStoreMinusOneOrOne) {
  sprite->Mirror(1, true);
  EXPECT_EQ(R(1).Mirror, -1);
  EXPECT_TRUE(sprite->Mirror(1));
  sprite->Mirror(1, false);
  EXPECT_EQ(R(1).Mirror, 1);
  EXPECT_FALSE(sprite->Mirror(1));
  sprite->Flip(1, true);
  EXPECT_EQ(R(1).Flip, -1);
  EXPECT_TRUE(sprite->Flip(1));
  sprite->Flip(1, false);
  EXPECT_EQ(R(1).Flip, 1);
  EXPECT_FALSE(sprite->Flip(1));
  // A never-activated record holds 0: neither mirrored nor flipped.
  EXPECT_FALSE(sprite->Mirror(2));
  EXPECT_FALSE(sprite->Flip(2));
}

// Offsets become whole numbers with halves going to the even side: 2.5 gives 2, 3.5 gives 4 and
// -1.5 gives -2. An offset of 0.4 simply becomes 0.
TEST_F(SpritePropertiesTest, SetShadowRoundsOffsetsAndTakesDefaults) {
  sprite->SetShadow(1, 100, 2.5f, 3.5f);
  const SpriteRecord& r = R(1);
  EXPECT_TRUE(r.ShadowState);
  EXPECT_EQ(r.ShadowAlpha, 100.0f);
  EXPECT_EQ(r.ShadowXOffset, 2);
  EXPECT_EQ(r.ShadowYOffset, 4);
  EXPECT_EQ(r.ShadowRed + r.ShadowGreen + r.ShadowBlue + r.ShadowRotation, 0.0f);
  EXPECT_EQ(r.ShadowScaling, 1.0f);
  EXPECT_EQ(r.ShadowXScale, 1.0f);
  EXPECT_EQ(r.ShadowYScale, 1.0f);

  // The optional arguments run in this order: state, red, green, blue, rotation, overall scaling,
  // then the X and Y scales.
  sprite->SetShadow(1, 50, -1.5f, 0.4f, false, 10, 20, 30, 45, 2, 0.5f, 3);
  EXPECT_FALSE(r.ShadowState);
  EXPECT_EQ(r.ShadowXOffset, -2);
  EXPECT_EQ(r.ShadowYOffset, 0);
  EXPECT_EQ(r.ShadowRed, 10.0f);
  EXPECT_EQ(r.ShadowGreen, 20.0f);
  EXPECT_EQ(r.ShadowBlue, 30.0f);
  EXPECT_EQ(r.ShadowRotation, 45.0f);
  EXPECT_EQ(r.ShadowScaling, 2.0f);
  EXPECT_EQ(r.ShadowXScale, 0.5f);
  EXPECT_EQ(r.ShadowYScale, 3.0f);

  // An offset no Long can hold overflows and stores nothing.
  EXPECT_EQ(RaisedNumber([&] { sprite->SetShadow(1, 70, 1e10f, 1); }), err::Overflow);
  EXPECT_EQ(r.ShadowAlpha, 50.0f);
}

// The count is not held at zero: 3 - 2 leaves 1 and answers false, 1 - 2 leaves -1 and answers
// true. Subtracting -5 then lifts it to 4, and the answer is false again.
TEST_F(SpritePropertiesTest, HitsDecrementReportsRunningOut) {
  sprite->Hits(1, 3);
  EXPECT_FALSE(sprite->HitsDecrement(1, 2));
  EXPECT_EQ(sprite->Hits(1), 1);
  EXPECT_TRUE(sprite->HitsDecrement(1, 2));
  EXPECT_EQ(sprite->Hits(1), -1);
  EXPECT_FALSE(sprite->HitsDecrement(1, -5));  // a negative amount adds
  EXPECT_EQ(sprite->Hits(1), 4);
  // Past the Long range it overflows rather than wrapping to a large count.
  sprite->Hits(1, INT_MIN);
  EXPECT_EQ(RaisedNumber([&] { sprite->HitsDecrement(1, 1); }), err::Overflow);
  EXPECT_EQ(sprite->Hits(1), INT_MIN);
}

// Y grows downwards, so a positive angle turns clockwise on screen: at 90 degrees an offset of
// (10, 0) becomes (0, 10). Whole turns drop out, so -450 acts as 270 and 1170 as 90.
TEST_F(SpritePropertiesTest, OffsetPositionTurnsWithTheSprite) {
  struct Case {
    float rotate, dx, dy;
    bool latch;
    float x, y;  // expected point, sprite at (100, 200)
  };
  const Case cases[] = {
      {90, 10, 0, false, 110, 200},  // without latching the rotation is ignored
      {0, 10, 5, true, 110, 205},
      {90, 10, 0, true, 100, 210},   // right turns a quarter clockwise: below
      {180, 10, 0, true, 90, 200},
      {270, 10, 0, true, 100, 190},
      {90, 0, 10, true, 90, 200},    // below turns to the left
      {450, 10, 0, true, 100, 210},  // beyond one turn, as the tables allow
      {-450, 10, 0, true, 100, 190}, // and whole turns back, past where the tables reach
      {1170, 0, 10, true, 90, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotate) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    sprite->SetXY(1, 100, 200);
    sprite->Rotate(1, c.rotate);
    const KWZXY p = sprite->GetOffsetPosition(1, c.dx, c.dy, c.latch);
    // The turned offset is a rounded floating-point result, so it is compared within a small
    // tolerance instead of exactly.
    EXPECT_NEAR(p.X, c.x, 1e-4);
    EXPECT_NEAR(p.Y, c.y, 1e-4);
  }
}

TEST_F(SpritePropertiesTest, SetAllToIntPixelFloorsEverySprite) {
  // Flooring differs from truncation below zero: -0.5 becomes -1, not 0, while -2 is already whole
  // and stays. Sprite 1 is off and sprite 12, the last one, is on, so the pass must cover both
  // states and reach the end of the table.
  R(1).X = -0.5f;
  R(1).Y = 3.7f;
  R(12).Enabled = 1;
  R(12).X = -2.0f;
  R(12).Y = 1e-3f;
  sprite->SetAllToIntPixel();
  EXPECT_EQ(R(1).X, -1.0f);
  EXPECT_EQ(R(1).Y, 3.0f);
  EXPECT_EQ(R(12).X, -2.0f);
  EXPECT_EQ(R(12).Y, 0.0f);
}

TEST_F(SpritePropertiesTest, SetRGBWritesBothColoursAndGetRGBReadsTheDrawnOne) {
  sprite->SetRGB(1, 10, 20, 30);
  EXPECT_EQ(R(1).BaseRed, 10.0f);
  EXPECT_EQ(R(1).BaseGreen, 20.0f);
  EXPECT_EQ(R(1).BaseBlue, 30.0f);
  // Only the drawn green is changed, so reading back 99 instead of 20 tells the two sets of
  // colours apart.
  R(1).Green = 99;  // as a colour effect would
  const KWZRGB c = sprite->GetRGB(1);
  EXPECT_EQ(c.Red, 10.0f);
  EXPECT_EQ(c.Green, 99.0f);
  EXPECT_EQ(c.Blue, 30.0f);
}

TEST_F(SpritePropertiesTest, AccessorsStoreValuesUnchangedAndTouchNothingElse) {
  // Activate gives the collision box a known 32 by 16, against which the size setters below can be
  // shown to leave it alone.
  sprite->Activate(1, 0, 0, 1, 0, 0, 0, 0, 32, 16);
  sprite->Width(1, 64);
  sprite->Height(1, 48);
  EXPECT_EQ(sprite->Width(1), 64);
  EXPECT_EQ(sprite->GetHeight(1), 48);
  EXPECT_EQ(R(1).CollideWidth, 32.0f);  // the collision box keeps its size
  // The arguments are SrcX, SrcY, width, height and, last of all, the texture.
  sprite->SetFrameAndTexture(1, 5, 6, 7, 8, 9);
  EXPECT_EQ(sprite->SrcX(1), 5);
  EXPECT_EQ(sprite->SrcY(1), 6);
  EXPECT_EQ(sprite->GetWidth(1), 7);
  EXPECT_EQ(sprite->Height(1), 8);
  EXPECT_EQ(sprite->Texture(1), 9);
  sprite->XFrame(1, 3);
  sprite->YFrame(1, 4);
  // SetFrame replaces the source cell and size but must keep the texture and both frame numbers
  // set just before.
  sprite->SetFrame(1, 1, 2, 3, 4);
  EXPECT_EQ(sprite->Texture(1), 9);
  EXPECT_EQ(sprite->XFrame(1), 3);
  EXPECT_EQ(sprite->YFrame(1), 4);
  EXPECT_EQ(R(1).CollideHeight, 16.0f);

  // No clamping, no wrapping.
  sprite->Alpha(1, 300);
  sprite->Rotate(1, 725);
  sprite->Scaled(1, -2);
  sprite->XScaled(1, 0.25f);
  sprite->YScaled(1, 4);
  EXPECT_EQ(sprite->Alpha(1), 300.0f);
  EXPECT_EQ(sprite->Rotate(1), 725.0f);
  EXPECT_EQ(sprite->GetScale(1), -2.0f);
  EXPECT_EQ(sprite->Scaled(1), -2.0f);
  EXPECT_EQ(sprite->XScaled(1), 0.25f);
  EXPECT_EQ(sprite->YScaled(1), 4.0f);
  sprite->Blend(1, true);
  EXPECT_TRUE(sprite->Blend(1));
  sprite->X(1, 1.5f);
  sprite->Y(1, -2.5f);
  EXPECT_EQ(sprite->GetXY(1).X, 1.5f);
  EXPECT_EQ(sprite->GetXY(1).Y, -2.5f);
  EXPECT_EQ(R(1).AnchorX, 0.0f);
  sprite->ID1(1, -1);
  sprite->ID2(1, 7);
  EXPECT_EQ(sprite->ID1(1), -1);
  EXPECT_EQ(sprite->ID2(1), 7);
  std::string text = "copied";
  sprite->DataString(1, 10, text);
  // Changing the caller's string afterwards shows that the slot keeps its own text rather than a
  // reference.
  text = "changed";
  EXPECT_EQ(sprite->DataString(1, 10), "copied");
  sprite->Data(1, 1, 2.5f);
  EXPECT_EQ(sprite->Data(1, 1), 2.5f);
  EXPECT_EQ(sprite->Data(1, 2), 0.0f);
}

TEST_F(SpritePropertiesTest, IndexesOutsideTheTablesRaiseNineAndWriteNothing) {
  // User slots run from 1 to 10, so 0 and 11 raise even on a valid sprite. The extreme integers
  // check that index arithmetic does not wrap round into the table.
  const std::vector<std::function<void()>> calls = {
      [&] { sprite->Activate(13, 5, 5, 1, 0, 0, 0, 0, 8, 8); },
      [&] { sprite->Activate(0, 5, 5, 1, 0, 0, 0, 0, 8, 8); },
      [&] { sprite->TurnOff(-1); },
      [&] { sprite->X(13, 1); },
      [&] { (void)sprite->Enabled(INT_MAX); },
      [&] { sprite->Data(1, 0, 1); },
      [&] { sprite->Data(1, 11, 1); },
      [&] { (void)sprite->DataString(1, 11); },
      [&] { sprite->DataString(0, 1, "x"); },
      [&] { sprite->SetShadow(13, 1, 1, 1); },
      [&] { (void)sprite->GetOffsetPosition(INT_MIN, 1, 1, true); },
      [&] { sprite->HitsDecrement(13, 1); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RaisedNumber(calls[i]), err::SubscriptOutOfRange);
  }
  // SetUp leaves all twelve sprites off, so one that is on here was switched on by a call that
  // should have failed, such as an Activate with a bad index.
  for (int32_t i = 1; i <= 12; ++i) EXPECT_EQ(R(i).Enabled, 0);
}

}  // namespace
}  // namespace kwz
