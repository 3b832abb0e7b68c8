// Tilers: the grid of cells clipped to the destination, the scroll kept within a tile,
// colours and blending.
#include <kwz210/Tiler.h>
#include "engine/MapDrawFixture.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

class TilerTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    tiler = detail::MakeService<Tiler>();
    // A 32 x 32 tile at (5, 6) of slot 2 over a 100 x 50 rectangle at (0, 0).
    tiler->Configure(1, 2, 5, 6, 32, 32, 0, 0, 100, 50);
  }
  TilerEntry& Entry(int32_t i = 1) { return MapLayer().Backgrounds.Tilers[i]; }
  std::shared_ptr<Tiler> tiler;
};

TEST_F(TilerTest, CellsCoverTheRectangleClippedToItsEdges) {
  tiler->Render(1, 0, 0);
  const auto draws = TakeDraws();
  // Rows at y 0 and 32 (18 high), columns at x 0, 32, 64 and 96 (4 wide): 8 cells; the
  // cells from x 128 and y 64 clip to nothing.
  ASSERT_EQ(draws.size(), 8u);
  for (size_t i = 0; i < draws.size(); ++i) {
    const auto& q = draws[i].Quad;
    const int row = static_cast<int>(i) / 4, column = static_cast<int>(i) % 4;
    SCOPED_TRACE(i);
    EXPECT_EQ(q.Texture, SlotTexture(2));
    EXPECT_EQ(q.X, 32 * column);
    EXPECT_EQ(q.Y, 32 * row);
    EXPECT_EQ(q.Source.Left, 5);
    EXPECT_EQ(q.Source.Top, 6);
    EXPECT_EQ(q.Source.Right, column == 3 ? 5 + 4 : 5 + 32);
    EXPECT_EQ(q.Source.Bottom, row == 1 ? 6 + 18 : 6 + 32);
    EXPECT_EQ(q.ScaleX, 1);
    EXPECT_EQ(q.CenterX, 0);
    EXPECT_EQ(q.Angle, 0);
    EXPECT_EQ(q.Color, 0xFFFFFFFFu);
    EXPECT_EQ(draws[i].Blend, platform::BlendMode::Normal);
  }
}

TEST_F(TilerTest, ScrollingJumpsOneTileAtEachEnd) {
  std::vector<float> xs;
  for (int i = 0; i < 34; ++i) {
    tiler->Render(1, 1, 1);
    xs.push_back(Entry().ScrollX);
  }
  EXPECT_EQ(xs[0], -32);  // 1 is past DestX 0
  EXPECT_EQ(xs[1], -31);
  EXPECT_EQ(xs[31], -1);
  EXPECT_EQ(xs[32], 0);
  EXPECT_EQ(xs[33], -32);  // 33 calls a cycle
  // The leftmost cell at x -20 is drawn from 20 pixels into the tile, at x 0.
  Entry().ScrollX = -20;
  Entry().ScrollY = 0;
  tiler->Render(1, 0, 0);
  const auto draws = TakeDraws();
  const auto& first = draws[draws.size() - 8].Quad;
  EXPECT_EQ(first.X, 0);
  EXPECT_EQ(first.Source.Left, 5 + 20);
  EXPECT_EQ(first.Source.Right, 5 + 32);
  // Leftwards: the excess beyond the tile is dropped.
  Entry().ScrollX = -31.5f;
  tiler->Render(1, -1, 0);
  EXPECT_EQ(Entry().ScrollX, 0);
  // With Delta: pixels per millisecond.
  State().Delta = 20;
  Entry().ScrollX = -10;
  tiler->Render(1, 0.1f, 0, true);
  EXPECT_FLOAT_EQ(Entry().ScrollX, -8);
}

TEST_F(TilerTest, ColourFloorsAlphaAndTintAndBlendStaysAfterTheCall) {
  tiler->Alpha(1, 100.7f);
  EXPECT_FLOAT_EQ(tiler->Alpha(1), 100.7f);
  tiler->SetRGB(1, 10.9f, 20, 30.5f);
  const KWZRGB rgb = tiler->GetRGB(1);
  EXPECT_FLOAT_EQ(rgb.Red, 10.9f);
  EXPECT_EQ(rgb.Blue, 30.5f);
  tiler->Blend(1, true);
  EXPECT_TRUE(tiler->Blend(1));
  tiler->Render(1, 0, 0);
  const auto draws = TakeDraws();
  EXPECT_EQ(draws[0].Quad.Color, 0x640A141Eu);
  EXPECT_EQ(draws[0].Blend, platform::BlendMode::Additive);
  EXPECT_TRUE(State().AdditiveBlend);  // left so after the call
  tiler->SetRGB(1);
  EXPECT_EQ(tiler->GetRGB(1).Green, 255);
  // Configuring again restarts the scroll and the colour.
  Entry().ScrollX = -7;
  tiler->Configure(1, 2, 0, 0, 16, 16, 10.5f, 3, 20, 20, 127.9f, false, 1, 2, 3);
  EXPECT_EQ(Entry().ScrollX, 10.5f);
  EXPECT_EQ(Entry().DestLeft, 10);  // halves to even
  EXPECT_EQ(Entry().DestRight, 30);
  EXPECT_EQ(Entry().Color, 0x7F010203u);
}

TEST_F(TilerTest, BadIndexesAndEmptyTilersRaise) {
  EXPECT_EQ(test::RaisedNumber([&] { tiler->Render(0, 0, 0); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { tiler->Configure(65, 1, 0, 0, 1, 1, 0, 0, 1, 1); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { tiler->Alpha(65); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { tiler->Render(2, 1, 0); }), 11);  // never configured: no tile size
  tiler->Configure(3, 9, 0, 0, 8, 8, 0, 0, 8, 8);
  EXPECT_EQ(test::RaisedNumber([&] { tiler->Render(3, 0, 0); }), 91);  // empty slot
}

}  // namespace
}  // namespace kwz
