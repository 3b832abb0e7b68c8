// Tile effects stepped frame by frame by the drawing members: every style's step and end,
// the setters' limits, animation of tile numbers, aiming at a sprite and shaking.
#include <cmath>

#include "engine/MapDrawFixture.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

class TileEffectsTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    InitMap(8, 6, 4, 3);
    map->Value(1, 1, 1, 1);
  }
  // Runs n frames of Render; the draws of the last one.
  size_t Frames(int n, float delta) {
    State().Delta = delta;
    size_t drawn = 0;
    for (int i = 0; i < n; ++i) {
      map->Render();
      drawn = TakeDraws().size();
    }
    return drawn;
  }
  MapTile& Tile() { return MapLayer().Map.Tiles(1, 1, 1); }
};

struct StyleCase {
  int style;
  float start, dir, min, max, length, delta;
  int frames;
  float value;     // the alpha after the frames
  bool running;    // the effect still on
  int32_t number;  // the tile's number afterwards
};

// Alpha fading in every style, from a start near a bound.
TEST_F(TileEffectsTest, AlphaStylesStepAndEndAsTheirStyleSays) {
  const StyleCase cases[] = {
      {0, 250, 2, 100, 255, 0, 5, 1, 100, true, 1},       // 260 wraps to Min
      {0, 101, -2, 100, 255, 0, 5, 1, 255, true, 1},      // 91 wraps to Max
      {3, 250, 2, 100, 255, 0, 5, 1, 250, true, 1},       // bounces back by the same step
      {3, 250, 2, 100, 255, 0, 5, 2, 240, true, 1},       // and keeps going down
      {1, 150, 1, 100, 255, 100, 25, 3, 225, true, 1},    // length 25 left
      {1, 150, 1, 100, 255, 100, 25, 4, 255, false, 1},   // length 0: rest at 255
      {4, 150, 1, 100, 255, 100, 25, 4, 255, false, 1},
      {6, 250, 2, 100, 255, 0, 5, 1, 255, false, 1},      // clamp at Max and stop
      {6, 105, -2, 100, 255, 0, 5, 1, 100, false, 1},     // clamp at Min
      {7, 105, -2, 100, 200, 0, 5, 1, 255, false, 1},     // rest at neutral
      {8, 105, -2, 100, 200, 0, 5, 1, 100, false, 0},     // cleared
      {5, 150, 1, 100, 255, 50, 25, 2, 200, false, 0},    // cleared when the length runs out
      {12, 150, 1, 100, 255, 0, 25, 3, 150, true, 1},     // no such style: nothing changes
  };
  for (const StyleCase& c : cases) {
    map->PutAtXY(1, 1, 1);
    map->FxOff(1, 1);
    map->SetAlphaFading(1, 1, c.start, c.dir, c.min, c.max, c.length, static_cast<float>(c.style));
    Frames(c.frames, c.delta);
    SCOPED_TRACE(testing::Message() << "style " << c.style << " frames " << c.frames);
    EXPECT_FLOAT_EQ(map->Alpha(1, 1), c.value);
    EXPECT_EQ(map->IsAlphaFading(1, 1), c.running);
    EXPECT_EQ(Tile().Value, c.number);
  }
}

TEST_F(TileEffectsTest, ScaleWrapsToMinAndSettersClampTheirRanges) {
  map->SetScaling(1, 1, 0.99f, 0.001f, 0.5f, 2.0f, 0, 0);
  EXPECT_EQ(Tile().ScaleMax, 1.0f);
  Frames(1, 20);
  EXPECT_FLOAT_EQ(map->Scaled(1, 1), 0.5f);  // 1.01 passed the clamped Max of 1.0
  map->SetScaling(1, 1, 0.5f, 0.001f, -3, 1, 0, 0);
  EXPECT_EQ(Tile().ScaleMin, 0);
  map->SetAlphaFading(1, 1, 10, 1, -5, 300, 0, 0);
  EXPECT_EQ(Tile().AlphaMin, 0);
  EXPECT_EQ(Tile().AlphaMax, 255);
  map->Rotate(1, 1, 1, 45);
  map->SetRotating(1, 1, -1, 1, -10, 800, 0, 6);
  EXPECT_EQ(map->Rotate(1, 1), 45);  // -1 keeps the rotation
  EXPECT_EQ(Tile().RotateMin, 0);
  EXPECT_EQ(Tile().RotateMax, 719);
  map->SetRotating(1, 1, 718, 1, 0, 800, 0, 6);
  Frames(1, 5);
  EXPECT_EQ(map->Rotate(1, 1), 719);
  EXPECT_FALSE(map->IsRotating(1, 1));
}

TEST_F(TileEffectsTest, RemovingStyleReadsEmptyWhileRunningAndClearsTheTileUndrawn) {
  map->SetScaling(1, 1, 1, 0, 0, 1, 100, 2);
  EXPECT_EQ(map->Value(1, 1), 0);  // pending removal reads empty
  EXPECT_EQ(Tile().Value, 1);
  EXPECT_EQ(Frames(3, 25), 1u);    // still drawn while it runs
  EXPECT_EQ(Frames(1, 25), 0u);    // the fourth step clears it, undrawn
  EXPECT_EQ(Tile().Value, 0);
  EXPECT_FALSE(Tile().RemovePending);
  EXPECT_FALSE(map->IsScaling(1, 1));
  // 2.4 is not exactly 2: no removal is marked, though the style rounds to 2.
  map->Value(1, 1, 1, 1);
  map->SetScaling(1, 1, 1, 0, 0, 1, 100, 2.4f);
  EXPECT_EQ(map->Value(1, 1), 1);
}

TEST_F(TileEffectsTest, AClearingStepStopsTheTilesLaterEffects) {
  map->SetScaling(1, 1, 1, 0, 0, 1, 10, 5);
  map->SetAlphaFading(1, 1, 200, 1, 0, 255, 0, 0);
  Frames(1, 20);
  EXPECT_EQ(Tile().Value, 0);
  EXPECT_EQ(map->Alpha(1, 1), 200);  // the alpha step did not run
  Frames(2, 20);
  EXPECT_EQ(map->Alpha(1, 1), 200);  // an empty tile is never stepped
  EXPECT_TRUE(map->IsAlphaFading(1, 1));
}

TEST_F(TileEffectsTest, AnimationShowsTheFlooredTileNumberAndWraps) {
  // Steps of 0.25 add up exactly.
  map->SetAnimating(1, 1, 0.125f, 3, 6, 0, 0);
  EXPECT_EQ(map->Value(1, 1), 1);  // changes at the first step
  Frames(1, 2);
  EXPECT_EQ(map->Value(1, 1), 3);  // 3.25
  Frames(2, 2);
  EXPECT_EQ(map->Value(1, 1), 3);  // 3.75
  Frames(1, 2);
  EXPECT_EQ(map->Value(1, 1), 4);  // 4.0
  Frames(8, 2);
  EXPECT_EQ(map->Value(1, 1), 6);  // 6.0 is not past the end
  Frames(1, 2);
  EXPECT_EQ(map->Value(1, 1), 3);  // 6.25 wraps to the start
  EXPECT_EQ(Frames(1, 2), 1u);

  map->SetAnimating(1, 1, 0.01f, 2.5f, 6, 30, 1);
  Frames(3, 10);
  EXPECT_EQ(map->Value(1, 1), 2);  // at the end: the start rounded, halves to even
  EXPECT_FALSE(map->IsAnimating(1, 1));

  map->SetAnimating(1, 1, 0.1f, 2.5f, 3, 0, 7);
  Frames(1, 10);
  EXPECT_EQ(map->Value(1, 1), 2);  // rests on the start floored
  map->SetAnimating(1, 1, -0.1f, 2.5f, 3, 0, 6);
  Frames(1, 10);
  EXPECT_EQ(map->Value(1, 1), 2);  // stops on the start it fell below
  map->SetAnimating(1, 1, 0.1f, 2.5f, 3, 0, 6);
  Frames(1, 10);
  EXPECT_EQ(map->Value(1, 1), 3);  // stops on the end it passed
}

TEST_F(TileEffectsTest, AnimationDownToTileZeroEmptiesTheTile) {
  map->SetAnimating(1, 1, -0.1f, 0.5f, 3, 0, 6);
  EXPECT_EQ(Frames(1, 1), 0u);  // stops on 0.5: tile number 0, not drawn
  EXPECT_EQ(Tile().Value, 0);
}

TEST_F(TileEffectsTest, RotationAimsAtASprite) {
  // The tile at column 1, row 1: centre (48, 48). A sprite straight to its right.
  SpriteRecord& s = Sprite(3);
  s.X = 148;
  s.Y = 48;
  s.OriginTopLeft = false;
  map->SetRotateToSprite(1, 1, 3);
  Frames(1, 1);
  EXPECT_EQ(map->Rotate(1, 1), 90);
  // Placed by its corner: aimed at the centre of its unscaled cell.
  s.OriginTopLeft = true;
  s.X = 40;
  s.Y = 140;
  s.Width = 17;  // 17 \ 2 = 8
  s.Height = 20;
  Frames(1, 1);
  EXPECT_EQ(map->Rotate(1, 1), 180);
  EXPECT_TRUE(map->IsRotating(1, 1));  // never ends by itself
  // Through the camera: the sprite's position is taken relative to it.
  map->X(32);
  s.OriginTopLeft = false;
  s.X = 80;
  s.Y = 16;  // straight above the tile on screen once the camera moved
  map->Value(2, 1, 1, 1);
  map->SetRotateToSprite(2, 1, 3);
  Frames(1, 1);
  EXPECT_EQ(map->Rotate(2, 1), 360);
  map->SetRotateToSprite(2, 1, 9);
  EXPECT_EQ(test::RaisedNumber([&] { Frames(1, 1); }), 9);
}

TEST_F(TileEffectsTest, RenderAllAimsTilesOutsideTheViewFromWhereTheyStand) {
  // Column 7, row 1 lies outside the 5 x 4 window; its centre would be at (240, 48).
  map->Value(7, 1, 1, 1);
  Sprite(1).X = 340;
  Sprite(1).Y = 48;
  map->SetRotateToSprite(7, 1, 1);
  Frames(1, 1);
  EXPECT_EQ(map->Rotate(7, 1), 0);  // Render leaves it alone
  map->RenderAll();
  EXPECT_EQ(map->Rotate(7, 1), 90);
  // The aim is taken from the camera before this frame's follow.
  Sprite(2).X = 2000;
  Sprite(2).Y = 48;
  map->SetCameraOnSprite(2);
  map->RenderAll();
  EXPECT_EQ(map->X(), 128);  // the follow ran after the steps
  EXPECT_EQ(map->Rotate(7, 1), 90);
}

TEST_F(TileEffectsTest, ShakeMovesTheDrawEverySpeedMsOnlyWhileDrawn) {
  map->SetShaking(1, 1, 10, 30, 0);
  State().Delta = 10;
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    map->Render();
    xs.push_back(TakeDraws().at(0).Quad.X);
  }
  // Unshaken at 32 on frames 1, 2, 4, 5; frames 3 and 6 move by a whole offset of at
  // most the velocity.
  EXPECT_EQ(xs[0], 32);
  EXPECT_EQ(xs[1], 32);
  EXPECT_EQ(xs[3], 32);
  EXPECT_EQ(xs[4], 32);
  EXPECT_LE(std::abs(xs[2] - 32), 10);
  const MapTile& t = Tile();
  EXPECT_EQ(t.ShakeTimer, 0);
  EXPECT_TRUE(map->IsShaking(1, 1));  // length 0: endless
  // Out of the window the timer stands still.
  map->SetXY(128, 96);
  map->Render();
  EXPECT_EQ(t.ShakeTimer, 0);
  map->FxOff(1, 1);
  EXPECT_FALSE(map->IsShaking(1, 1));

  // A length runs out below 1.
  map->SetXY(0, 0);
  map->SetShaking(1, 1, 10, 30, 25);
  Frames(2, 10);
  EXPECT_TRUE(map->IsShaking(1, 1));
  Frames(1, 10);
  EXPECT_FALSE(map->IsShaking(1, 1));
}

TEST_F(TileEffectsTest, RenderAllStepsEveryTileAndRenderFastStepsNone) {
  map->Value(7, 5, 1, 2);  // far outside the 5 x 4 window
  map->SetAlphaFading(7, 5, 100, 1, 0, 255, 0, 0);
  map->SetAlphaFading(1, 1, 100, 1, 0, 255, 0, 0);
  State().Delta = 10;
  map->RenderFast();
  map->RenderFastFrom(0, 0);
  EXPECT_EQ(map->Alpha(1, 1), 100);
  map->Render();
  EXPECT_EQ(map->Alpha(1, 1), 110);
  EXPECT_EQ(map->Alpha(7, 5), 100);  // outside the window: not stepped
  map->RenderAll();
  EXPECT_EQ(map->Alpha(1, 1), 120);
  EXPECT_EQ(map->Alpha(7, 5), 110);
  EXPECT_EQ(TakeDraws().size(), 4u);  // RenderFast, RenderFastFrom, Render and RenderAll each drew one
}

TEST_F(TileEffectsTest, WholeLayerSettersAndEffectsOff) {
  map->SetAlphaFading(1, 1, 100, 1, 0, 255, 0, 8);
  map->SetShaking(1, 1, 3, 10);
  map->ID1(1, 1, 1, 7);
  map->SetScaleOnAll(0.5f);
  map->SetRotateOnAll(30);
  map->SetAlphaOnAll(99);
  EXPECT_EQ(map->Scaled(7, 5), 0.5f);
  EXPECT_EQ(map->Rotate(0, 0), 30);
  EXPECT_EQ(map->Alpha(1, 1), 99);
  EXPECT_EQ(MapLayer().Map.Tiles(1, 8, 6).Alpha, 0);  // the spare cells are left alone
  EXPECT_TRUE(map->IsAlphaFading(1, 1));            // no flag changes
  map->FxOffAll();
  EXPECT_EQ(map->Alpha(1, 1), 255);
  EXPECT_EQ(map->Scaled(7, 5), 1);
  EXPECT_EQ(map->Rotate(0, 0), 0);
  EXPECT_FALSE(map->IsAlphaFading(1, 1));
  EXPECT_FALSE(map->IsShaking(1, 1));
  EXPECT_EQ(map->Value(1, 1), 1);  // the pending removal is lifted
  EXPECT_EQ(map->ID1(1, 1), 7);
  EXPECT_EQ(test::RaisedNumber([&] { map->SetAlphaOnAll(1, 2); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { map->SetShaking(9, 0, 1, 1); }), 9);
}

}  // namespace
}  // namespace kwz
