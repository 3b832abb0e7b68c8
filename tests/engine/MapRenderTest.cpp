// Drawing the map: the window of tiles in view, the exact draw of each tile by every
// drawing member, and windows that reach the grids' spare cells or leave the grids.
#include <cmath>

#include "engine/MapDrawFixture.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

using platform::BlendMode;
using platform::RecordedDraw;

class MapRenderTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    InitMap(8, 6, 4, 3);  // 256 x 192 pixels, a 128 x 96 view: a window of 5 x 4 tiles
  }
  const platform::GpuTexture* Tex(int32_t slot) { return SlotTexture(slot); }
};

void ExpectQuad(const RecordedDraw& d, const platform::GpuTexture* texture, platform::IntRect src, float x, float y,
                uint32_t color) {
  ASSERT_EQ(d.Type, RecordedDraw::Kind::Quad);
  EXPECT_EQ(d.Quad.Texture, texture);
  EXPECT_EQ(d.Quad.Source.Left, src.Left);
  EXPECT_EQ(d.Quad.Source.Top, src.Top);
  EXPECT_EQ(d.Quad.Source.Right, src.Right);
  EXPECT_EQ(d.Quad.Source.Bottom, src.Bottom);
  EXPECT_EQ(d.Quad.X, x);
  EXPECT_EQ(d.Quad.Y, y);
  EXPECT_EQ(d.Quad.Color, color);
  EXPECT_EQ(d.Blend, BlendMode::Normal);
}

TEST_F(MapRenderTest, RenderFastDrawsTheWindowRowByRowWithTileAlpha) {
  map->Value(1, 0, 1, 5);    // texture 1, row 2, column 2: source (33, 33)
  map->Value(5, 3, 1, 10);   // texture 2, first tile
  map->Value(2, 3, 1, 18);   // texture 2, last tile: source (66, 66)
  map->Value(0, 0, 1, 1);    // left of the window
  map->Value(6, 0, 1, 1);    // right of the window
  map->Alpha(1, 0, 1, 100.9f);
  map->SetXY(40, 20);  // first column 1, row 0; the window starts at (-8, -20)
  State().AdditiveBlend = true;
  map->RenderFast();
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 3u);
  ExpectQuad(draws[0], Tex(1), {33, 33, 65, 65}, -8, -20, 0x64FFFFFFu);
  ExpectQuad(draws[1], Tex(2), {66, 66, 98, 98}, -8 + 32, -20 + 96, 0xFFFFFFFFu);
  ExpectQuad(draws[2], Tex(2), {0, 0, 32, 32}, -8 + 128, -20 + 96, 0xFFFFFFFFu);
  EXPECT_EQ(draws[0].Quad.ScaleX, 1);
  EXPECT_EQ(draws[0].Quad.CenterX, 16);
  EXPECT_EQ(draws[0].Quad.CenterY, 16);
  EXPECT_EQ(draws[0].Quad.Angle, 0);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(MapRenderTest, RenderDrawsScaledRotatedTilesAboutTheirCentres) {
  map->Value(1, 0, 1, 5);
  map->Scaled(1, 0, 1, 0.5f);
  map->Rotate(1, 0, 1, 90.7f);
  map->Alpha(1, 0, 1, 254.99f);
  map->SetXY(40, 20);
  map->Render();
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  // Centre (-8 + 16, -20 + 16); the half-size cell's corner sits 8 pixels up and left.
  ExpectQuad(draws[0], Tex(1), {33, 33, 65, 65}, 0, -12, 0xFEFFFFFFu);
  EXPECT_EQ(draws[0].Quad.ScaleX, 0.5f);
  EXPECT_EQ(draws[0].Quad.ScaleY, 0.5f);
  EXPECT_EQ(draws[0].Quad.CenterX, 8);
  EXPECT_EQ(draws[0].Quad.CenterY, 8);
  EXPECT_EQ(draws[0].Quad.Angle, State().RadianTable[90]);
  // Odd tile sizes: the halves are whole numbers, the corner floored.
  map->Init(15, 15, 4, 4, 64, 64, 3, 3, 1);
  map->SetDrawArea(3, 4, 2, 2);
  map->Value(0, 0, 1, 1);
  map->Scaled(0, 0, 1, 1.5f);
  map->Render();
  const auto odd = TakeDraws();
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].Quad.CenterX, 10.5f);  // 7 x 1.5
  EXPECT_EQ(odd[0].Quad.X, std::floor(3 + 7 - 10.5f));
  EXPECT_EQ(odd[0].Quad.Y, std::floor(4 + 7 - 10.5f));
}

TEST_F(MapRenderTest, RenderFastFromDrawsFromItsOwnPixelWithRoundedColour) {
  map->Value(2, 1, 1, 2);  // source (33, 0)
  map->Buffer(1, 2, 1, 4);  // source (0, 33)
  map->Alpha(2, 1, 1, 10);  // not used: the colour is the call's
  map->RenderFastFrom(33.9f, 2.5f, 127.5f, 100.5f);
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  // cx 33: first column 1 at x = -1; cy 2: row 0 at y = -2.
  ExpectQuad(draws[0], Tex(1), {33, 0, 65, 32}, -1 + 32, -2 + 32, 0x80646464u);
  EXPECT_EQ(map->X(), 0);
  map->RenderFastFromBuffer(1, 33.9f, 2.5f, 255, 255);
  draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  ExpectQuad(draws[0], Tex(1), {0, 33, 32, 65}, 31, 30, 0xFFFFFFFFu);
  EXPECT_EQ(test::RaisedNumber([&] { map->RenderFastFromBuffer(2, 0, 0); }), 9);
}

TEST_F(MapRenderTest, WindowAtTheFarEdgeReachesTheSpareCellsAndSkipsEmptyTiles) {
  map->Value(7, 5, 1, 3);
  map->SetXY(1000, 1000);  // (128, 96): the window's last column and row are the spares
  map->Render();
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Quad.X, 96);
  EXPECT_EQ(draws[0].Quad.Y, 64);
}

TEST_F(MapRenderTest, CameraOffTheMapDrawsOnlyTheCellsOnTheGrids) {
  map->Value(0, 0, 1, 1);
  map->X(-40);  // map pixel 0 shows at screen x 40
  map->RenderFast();
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Quad.X, 40);
  EXPECT_EQ(draws[0].Quad.Y, 0);
  for (float x : {1.0e30f, -1.0e30f, std::nanf(""), 5000.0f}) {
    map->X(x);
    map->RenderFast();
    map->Render();
    EXPECT_TRUE(TakeDraws().empty()) << x;
  }
  // A draw area larger than the map stops at the grids too.
  map->X(0);
  map->SetDrawArea(0, 0, 1000000, 1000000);
  map->RenderFast();
  EXPECT_EQ(TakeDraws().size(), 1u);
}

TEST_F(MapRenderTest, BadTileNumbersAndLayersRaiseError9) {
  map->Value(0, 0, 1, 19);  // one past the last tile
  EXPECT_EQ(test::RaisedNumber([&] { map->RenderFast(); }), 9);
  map->Value(0, 0, 1, -1);
  EXPECT_EQ(test::RaisedNumber([&] { map->Render(); }), 9);
  map->Value(0, 0, 1, 0);
  EXPECT_EQ(test::RaisedNumber([&] { map->Render(2); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { map->RenderAll(0); }), 9);
}

TEST_F(MapRenderTest, NothingIsDrawnBeforeInit) {
  MapLayer().Map = MapState{};
  map->Render();
  map->RenderAll();
  map->RenderFast();
  map->RenderFastFrom(0, 0);
  EXPECT_TRUE(TakeDraws().empty());
}

}  // namespace
}  // namespace kwz
