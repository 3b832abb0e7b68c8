// Polygon sprites: the cells, vertices, colours, texture coordinates, blend and strip
// topology the display receives, the table's fields and its checked indexes.
#include <functional>
#include <limits>

#include <kwz210/PolySprite.h>
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "engine/MapDrawFixture.h"

namespace kwz {
namespace {

using platform::BlendMode;
using platform::RecordedDraw;
using platform::ScreenVertex;
using platform::Topology;
using test::RaisedNumber;

class PolySpriteTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    test::PutSlot(1, test::Gradient(200, 100));
    test::PutSlot(2, test::Gradient(64, 64));
    State().SpriteOpen = true;  // inside a frame
    poly = detail::MakeService<PolySprite>();
  }
  void TearDown() override {
    State().SpriteOpen = false;
    MapDrawFixture::TearDown();
  }
  // A square polygon from (x, y) of side `side` on texture slot 1.
  void Square(int32_t i, float x, float y, float side, int32_t quality) {
    poly->SetTexture(i, 1, 50, 0, 100, 100, quality);
    poly->SetXY(i, 1, x, y);
    poly->SetXY(i, 2, x + side, y);
    poly->SetXY(i, 3, x, y + side);
    poly->SetXY(i, 4, x + side, y + side);
  }
  std::shared_ptr<PolySprite> poly;
};

void ExpectVertex(const ScreenVertex& v, float x, float y, float u, float t) {
  EXPECT_FLOAT_EQ(v.X, x);
  EXPECT_FLOAT_EQ(v.Y, y);
  EXPECT_FLOAT_EQ(v.U, u);
  EXPECT_FLOAT_EQ(v.V, t);
}

TEST_F(PolySpriteTest, InitMakesAtLeastOneFreshEntry) {
  poly->Init(0);
  EXPECT_EQ(poly->Alpha(1), 255);
  EXPECT_EQ(poly->PolyQuality(1), 0);
  EXPECT_FALSE(poly->Enabled(1));
  EXPECT_FALSE(poly->Blend(1));
  EXPECT_EQ(poly->X(1, 4), 0);
  EXPECT_EQ(poly->Data(1, 10), 0);
  poly->Render(1);  // disabled, quality 0
  EXPECT_TRUE(TakeDraws().empty());
  EXPECT_EQ(RaisedNumber([&] { poly->Render(2); }), err::SubscriptOutOfRange);

  // Enabled but without a quality: still nothing, and no texture is asked for.
  poly->Enabled(1, true);
  poly->Render(1);
  EXPECT_TRUE(TakeDraws().empty());

  // A new table forgets the old entries.
  poly->Init(3);
  poly->Data(3, 1, 7.5f);
  poly->Alpha(3, 9);
  EXPECT_EQ(poly->Data(3, 1), 7.5f);
  poly->Init(3);
  EXPECT_EQ(poly->Data(3, 1), 0);
  EXPECT_EQ(poly->Alpha(3), 255);
}

TEST_F(PolySpriteTest, IndexesOutsideTheirRangesRaiseError9) {
  // Before Init there is no entry at all.
  EXPECT_EQ(RaisedNumber([&] { poly->Alpha(1, 3); }), err::SubscriptOutOfRange);
  poly->Init(2);
  const std::vector<std::function<void()>> calls = {
      [&] { poly->Alpha(0); },
      [&] { poly->Enabled(3, true); },
      [&] { poly->SetTexture(-1, 1, 0, 0, 1, 1); },
      [&] { poly->AddToPos(3, 1, 1); },
      [&] { poly->SetXY(1, 0, 1, 1); },
      [&] { poly->SetXY(1, 5, 1, 1); },
      [&] { poly->X(1, 5); },
      [&] { poly->Y(2, 0, 1.0f); },
      [&] { poly->Data(1, 0, 1.0f); },
      [&] { poly->Data(1, 11); },
      [&] { poly->Render(std::numeric_limits<int32_t>::min()); },
  };
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(RaisedNumber(calls[k]), err::SubscriptOutOfRange) << k;
  poly->Data(2, 10, 4.25f);
  EXPECT_EQ(poly->Data(2, 10), 4.25f);
}

TEST_F(PolySpriteTest, CornersKeepTheirValueAndDrawFloored) {
  poly->Init(1);
  Square(1, 0, 0, 20, 1);
  poly->SetXY(1, 2, 10.7f, -0.2f);
  EXPECT_FLOAT_EQ(poly->X(1, 2), 10.7f);
  EXPECT_FLOAT_EQ(poly->Y(1, 2), -0.2f);
  poly->X(1, 3, 3.9f);
  poly->Y(1, 3, 25.5f);
  poly->Render(1);
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);  // quality 1: the whole polygon as one strip
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Triangles);
  EXPECT_EQ(draws[0].Shape, Topology::Strip);
  EXPECT_EQ(draws[0].Texture, SlotTexture(1));
  ASSERT_EQ(draws[0].Vertices.size(), 4u);
  const auto& v = draws[0].Vertices;
  ExpectVertex(v[0], 0, 0, 0.25f, 0);
  ExpectVertex(v[1], 10, -1, 0.75f, 0);
  ExpectVertex(v[2], 3, 25, 0.25f, 1);
  ExpectVertex(v[3], 20, 20, 0.75f, 1);

  // Moving all corners, by the step or by the step times the frame time.
  poly->AddToPos(1, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(poly->X(1, 2), 11.2f);
  EXPECT_FLOAT_EQ(poly->Y(1, 4), 21.0f);
  State().Delta = 4;
  poly->AddToPos(1, -0.5f, 0.25f, true);
  EXPECT_FLOAT_EQ(poly->X(1, 1), -1.5f);
  EXPECT_FLOAT_EQ(poly->Y(1, 1), 2.0f);
  poly->Render(1);
  draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  ExpectVertex(draws[0].Vertices[0], -2, 2, 0.25f, 0);
  ExpectVertex(draws[0].Vertices[1], 9, 1, 0.75f, 0);  // 9.2, 1.8 floored
}

TEST_F(PolySpriteTest, ColourIsPackedFromTheFourParts) {
  poly->Init(1);
  Square(1, 0, 0, 10, 1);
  auto colour = [&] {
    poly->Render(1);
    auto draws = TakeDraws();
    EXPECT_EQ(draws.size(), 1u);
    for (const ScreenVertex& v : draws.at(0).Vertices) EXPECT_EQ(v.Color, draws[0].Vertices[0].Color);
    return draws.at(0).Vertices[0].Color;
  };
  EXPECT_EQ(colour(), 0xFFFFFFFFu);
  poly->Alpha(1, 128);
  EXPECT_EQ(poly->Alpha(1), 128);
  EXPECT_EQ(colour(), 0x80FFFFFFu);
  poly->SetRGB(1, 255, 0, 127.5f);  // keeps the alpha
  EXPECT_EQ(colour(), 0x80FF0080u);
  poly->Alpha(1, 0);  // keeps the colour
  EXPECT_EQ(colour(), 0x00FF0080u);
  poly->Alpha(1, 300);  // beyond full stays full instead of wrapping
  poly->SetRGB(1, -5, 255, 0);
  EXPECT_EQ(colour(), 0xFF00FF00u);
}

TEST_F(PolySpriteTest, QualityCutsThePolygonIntoCellsOfTheSourceRectangle) {
  poly->Init(1);
  Square(1, 100, 50, 100, 2);
  poly->Render(1);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 4u);
  // Cells run down each column (s) before the next column; each a strip of four corners.
  struct Cell {
    float x, y, u, v;
  };
  const Cell cells[4] = {{100, 50, 0.25f, 0}, {100, 100, 0.25f, 0.5f}, {150, 50, 0.5f, 0}, {150, 100, 0.5f, 0.5f}};
  for (size_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const auto& d = draws[c];
    EXPECT_EQ(d.Shape, Topology::Strip);
    EXPECT_EQ(d.Blend, BlendMode::Normal);
    ASSERT_EQ(d.Vertices.size(), 4u);
    const Cell& k = cells[c];
    ExpectVertex(d.Vertices[0], k.x, k.y, k.u, k.v);
    ExpectVertex(d.Vertices[1], k.x + 50, k.y, k.u + 0.25f, k.v);
    ExpectVertex(d.Vertices[2], k.x, k.y + 50, k.u, k.v + 0.5f);
    ExpectVertex(d.Vertices[3], k.x + 50, k.y + 50, k.u + 0.25f, k.v + 0.5f);
  }
}

TEST_F(PolySpriteTest, CellsFollowTheBilinearPatchOfAnyQuad) {
  // A trapezoid, wider at the top: its middle is the mean of the edge midpoints, not a
  // point on one diagonal.
  poly->Init(1);
  poly->SetTexture(1, 2, 0, 0, 64, 64, 2);
  poly->SetXY(1, 1, 0, 0);
  poly->SetXY(1, 2, 100, 0);
  poly->SetXY(1, 3, 20, 60);
  poly->SetXY(1, 4, 60, 60);
  poly->Render(1);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 4u);
  ExpectVertex(draws[0].Vertices[3], 45, 30, 0.5f, 0.5f);
  ExpectVertex(draws[3].Vertices[0], 45, 30, 0.5f, 0.5f);
  ExpectVertex(draws[1].Vertices[2], 20, 60, 0, 1);     // left edge, bottom
  ExpectVertex(draws[2].Vertices[1], 100, 0, 1, 0);     // top edge, right
  ExpectVertex(draws[3].Vertices[3], 60, 60, 1, 1);
}

TEST_F(PolySpriteTest, BlendIsPerPolygonAndTheNormalBlendIsLeft) {
  poly->Init(1);
  Square(1, 0, 0, 10, 1);
  poly->Blend(1, true);
  EXPECT_TRUE(poly->Blend(1));
  poly->Render(1);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Blend, BlendMode::Additive);
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_TRUE(State().SpriteOpen);  // the sprite batch open again
}

TEST_F(PolySpriteTest, RenderAllDrawsTheEnabledPolygonsInIndexOrder) {
  poly->Init(4);
  Square(1, 0, 0, 10, 1);
  Square(2, 0, 0, 10, 1);
  poly->Enabled(2, false);
  poly->SetTexture(3, 2, 0, 0, 32, 32, 1);
  poly->Blend(3, true);
  poly->SetTexture(4, 2, 0, 0, 32, 32, 1, false);
  poly->Render(2);
  poly->Render(4);
  EXPECT_TRUE(TakeDraws().empty());  // disabled polygons draw nothing
  poly->RenderAll();
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].Texture, SlotTexture(1));
  EXPECT_EQ(draws[0].Blend, BlendMode::Normal);
  EXPECT_EQ(draws[1].Texture, SlotTexture(2));
  EXPECT_EQ(draws[1].Blend, BlendMode::Additive);
  ExpectVertex(draws[1].Vertices[3], 0, 0, 0.5f, 0.5f);
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_TRUE(State().SpriteOpen);
}

TEST_F(PolySpriteTest, RenderQuadDrawsFromItsArguments) {
  poly->RenderQuad(2, 16, 32, 32, 32, 0.5f, 0.5f, 64.9f, 0, 0, 64, 64, 64, 127.5f, 255, 0, 0, true);
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 100u);  // quality 10 by default, without any table
  EXPECT_EQ(draws[0].Blend, BlendMode::Additive);
  EXPECT_EQ(draws[0].Texture, SlotTexture(2));
  ExpectVertex(draws[0].Vertices[0], 0, 0, 0.25f, 0.5f);
  EXPECT_EQ(draws[0].Vertices[0].Color, 0x80FF0000u);
  ExpectVertex(draws[99].Vertices[3], 64, 64, 0.75f, 1);
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_TRUE(State().SpriteOpen);

  poly->RenderQuad(2, 0, 0, 64, 64, 0, 0, 1, 0, 0, 1, 1, 1, 255, 255, 255, 255, false, 0);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(PolySpriteTest, BadTexturesAndSizesFailCleanly) {
  poly->Init(2);
  Square(1, 0, 0, 10, 3);
  poly->SetTexture(1, 5, 0, 0, 10, 10, 3);  // slot 5 holds no texture
  EXPECT_EQ(RaisedNumber([&] { poly->Render(1); }), err::ObjectNotSet);
  // A failed draw still reopens the batch and leaves the normal blend.
  EXPECT_TRUE(State().SpriteOpen);
  EXPECT_FALSE(State().AdditiveBlend);
  poly->SetTexture(1, 33, 0, 0, 10, 10, 3);  // beyond the texture slots
  EXPECT_EQ(RaisedNumber([&] { poly->Render(1); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { poly->RenderQuad(0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1); }),
            err::SubscriptOutOfRange);
  EXPECT_TRUE(TakeDraws().empty());

  // A quality whose cells could never be drawn in time is refused and changes nothing.
  const int32_t tooFine = PolySprite::kMostPolyQuality + 1;
  EXPECT_EQ(RaisedNumber([&] { poly->SetTexture(2, 1, 0, 0, 10, 10, tooFine); }), err::InvalidProcedureCall);
  EXPECT_EQ(poly->PolyQuality(2), 0);
  EXPECT_FALSE(poly->Enabled(2));
  EXPECT_EQ(RaisedNumber([&] { poly->PolyQuality(2, std::numeric_limits<int32_t>::max()); }),
            err::InvalidProcedureCall);
  EXPECT_EQ(RaisedNumber([&] { poly->RenderQuad(1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 255, 255, 255, 255, false,
                                                tooFine); }),
            err::InvalidProcedureCall);
  poly->PolyQuality(2, PolySprite::kMostPolyQuality);
  EXPECT_EQ(poly->PolyQuality(2), PolySprite::kMostPolyQuality);

  // A table too large to hold is refused and the old one stays.
  poly->Data(2, 5, 1.5f);
  EXPECT_EQ(RaisedNumber([&] { poly->Init(std::numeric_limits<int32_t>::max()); }), err::InvalidProcedureCall);
  EXPECT_EQ(poly->Data(2, 5), 1.5f);

  // A source rectangle at the edge of the Long range still gives finite coordinates.
  poly->SetTexture(2, 1, std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max(), 1, 1);
  poly->Render(2);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_GT(draws[0].Vertices[1].U, 0);
}

}  // namespace
}  // namespace kwz
