// Shapes: the vertices of lines, rectangles and circles as the display receives them,
// their colours and texture coordinates, and the circle quality.
#include <cmath>

#include <kwz210/Shape.h>
#include "engine/MapDrawFixture.h"

namespace kwz {
namespace {

using platform::RecordedDraw;
using platform::ScreenVertex;

class ShapeTest : public test::MapDrawFixture {
 protected:
  Shape shape;  // creatable by anyone
};

void ExpectAt(const ScreenVertex& v, float x, float y) {
  EXPECT_FLOAT_EQ(v.X, x);
  EXPECT_FLOAT_EQ(v.Y, y);
}

TEST_F(ShapeTest, StartAndEndCloseAndReopenTheSpriteBatch) {
  State().SpriteOpen = true;
  State().AdditiveBlend = true;
  shape.ShapeStart();
  EXPECT_FALSE(State().SpriteOpen);
  EXPECT_FALSE(State().AdditiveBlend);
  shape.ShapeEnd();
  EXPECT_TRUE(State().SpriteOpen);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(ShapeTest, CircleQualityIsClamped) {
  EXPECT_EQ(shape.CircleQuality(), 5);
  shape.CircleQuality(0);
  EXPECT_EQ(shape.CircleQuality(), 1);
  shape.CircleQuality(30);
  EXPECT_EQ(shape.CircleQuality(), 22);
  shape.CircleQuality(7);
  EXPECT_EQ(shape.CircleQuality(), 7);
}

TEST_F(ShapeTest, LinesThinAndThick) {
  shape.RenderLine(10.9f, 5, 20.2f, 5, 1.0f, 127.5f, 255, 0, 128);
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Lines);
  ASSERT_EQ(draws[0].Vertices.size(), 2u);
  ExpectAt(draws[0].Vertices[0], 10, 5);
  ExpectAt(draws[0].Vertices[1], 20, 5);
  EXPECT_EQ(draws[0].Vertices[0].Color, 0x80FF0080u);
  EXPECT_EQ(draws[0].Vertices[1].U, 1);
  EXPECT_EQ(draws[0].Vertices[1].V, 1);

  shape.RenderLine(10.9f, 5, 20.2f, 5, 4);
  draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Triangles);
  EXPECT_EQ(draws[0].Texture, nullptr);
  const auto& t = draws[0].Vertices;
  ASSERT_EQ(t.size(), 6u);  // the strip (10,3) (20,3) (10,7) (20,7) as two triangles
  ExpectAt(t[0], 10, 3);
  ExpectAt(t[1], 20, 3);
  ExpectAt(t[2], 10, 7);
  ExpectAt(t[3], 10, 7);
  ExpectAt(t[4], 20, 3);
  ExpectAt(t[5], 20, 7);
  EXPECT_EQ(t[5].U, 1);
  EXPECT_EQ(t[5].V, 1);
  EXPECT_EQ(t[0].Color, 0xFFFFFFFFu);

  // A line running down: the width lies across it.
  shape.RenderLineC(0, 0, 0, 10, 2, 0x12345678);
  draws = TakeDraws();
  ExpectAt(draws[0].Vertices[0], 1, 0);
  ExpectAt(draws[0].Vertices[2], -1, 0);
  EXPECT_EQ(draws[0].Vertices[0].Color, 0x12345678u);

  // Both ends on one pixel: a thick line has no direction and draws nothing.
  shape.RenderLine(3.2f, 3.9f, 3.7f, 3.1f, 5);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(ShapeTest, TexturedLineAndRectangleMapTheSourceRectangle) {
  shape.SetTexture(1, 32, 0, 64, 32);  // on a 128 x 128 texture
  shape.RenderLine(0, 0, 10, 0, 2, 255, 255, 255, 255, true);
  auto draws = TakeDraws();
  EXPECT_EQ(draws[0].Texture, SlotTexture(1));
  EXPECT_EQ(draws[0].Vertices[0].U, 0.25f);
  EXPECT_EQ(draws[0].Vertices[1].U, 0.75f);
  EXPECT_EQ(draws[0].Vertices[2].V, 0.25f);
  // A thin line spans the whole texture.
  shape.RenderLine(0, 0, 10, 0, 1, 255, 255, 255, 255, true);
  EXPECT_EQ(TakeDraws()[0].Vertices[1].U, 1);

  shape.RenderRectangle(1.5f, 2.5f, 30.9f, 40, 255, 255, 255, 255, true, true);
  draws = TakeDraws();
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Triangles);
  EXPECT_EQ(draws[0].Texture, SlotTexture(1));
  const auto& q = draws[0].Vertices;
  ExpectAt(q[0], 1, 2);
  ExpectAt(q[1], 30, 2);
  ExpectAt(q[2], 1, 40);
  ExpectAt(q[5], 30, 40);
  EXPECT_EQ(q[0].U, 0.25f);
  EXPECT_EQ(q[5].U, 0.75f);
  EXPECT_EQ(q[5].V, 0.25f);

  // An outline is never textured: five points round the rectangle.
  shape.RenderRectangle(1.5f, 2.5f, 30.9f, 40, 255, 255, 255, 255, false, true);
  draws = TakeDraws();
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Lines);
  ASSERT_EQ(draws[0].Vertices.size(), 5u);
  ExpectAt(draws[0].Vertices[2], 30, 40);
  ExpectAt(draws[0].Vertices[3], 1, 40);
  ExpectAt(draws[0].Vertices[4], 1, 2);

  shape.SetTexture(9, 0, 0, 8, 8);  // an empty slot
  EXPECT_EQ(test::RaisedNumber([&] { shape.RenderRectangle(0, 0, 5, 5, 255, 255, 255, 255, true, true); }), 91);
}

TEST_F(ShapeTest, CirclesRunClockwiseFromTheRight) {
  shape.RenderCircle(100.7f, 50, 10);
  auto draws = TakeDraws();
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Lines);
  const auto& ring = draws[0].Vertices;
  ASSERT_EQ(ring.size(), 73u);  // 0 to 360 in steps of 5
  ExpectAt(ring[0], 110, 50);
  EXPECT_NEAR(ring[18].X, 100, 1e-4);  // 90 degrees: below the centre on screen
  EXPECT_NEAR(ring[18].Y, 60, 1e-4);
  EXPECT_NEAR(ring[72].X, 110, 1e-4);

  shape.RenderCircle(100, 50, 10, 255, 0.0f, 255, 0, true);
  draws = TakeDraws();
  ASSERT_EQ(draws[0].Type, RecordedDraw::Kind::Triangles);
  const auto& fan = draws[0].Vertices;
  ASSERT_EQ(fan.size(), 72u * 3);  // 74 fan vertices: centre and 1..361 degrees
  ExpectAt(fan[0], 100, 50);
  EXPECT_NEAR(fan[1].X, 100 + 10 * std::cos(1 * M_PI / 180), 1e-4);
  EXPECT_NEAR(fan[2].Y, 50 + 10 * std::sin(6 * M_PI / 180), 1e-4);
  EXPECT_NEAR(fan.back().X, fan[1].X, 1e-4);  // 361 closes on 1
  EXPECT_EQ(fan[0].Color, 0xFF00FF00u);

  shape.CircleQuality(22);  // 120 degrees: a triangle
  shape.RenderCircle(0, 0, 5);
  EXPECT_EQ(TakeDraws()[0].Vertices.size(), 4u);
  shape.RenderCircle(0, 0, 5, 255, 255.0f, 255, 255, true);
  EXPECT_EQ(TakeDraws()[0].Vertices.size(), 9u);  // 5 fan vertices, 3 triangles
}

TEST_F(ShapeTest, TexturedFilledCircleShowsTheDiscOfTheSourceRectangle) {
  shape.SetTexture(2, 0, 0, 64, 64);  // on a 128 x 128 texture
  shape.RenderCircle(20, 20, 8, 255, 255.0f, 255, 255, true, true);
  const auto draws = TakeDraws();
  EXPECT_EQ(draws[0].Texture, SlotTexture(2));
  const auto& fan = draws[0].Vertices;
  EXPECT_FLOAT_EQ(fan[0].U, 0.25f);
  EXPECT_FLOAT_EQ(fan[0].V, 0.25f);
  EXPECT_NEAR(fan[1].U, 0.49996f, 1e-5);
  EXPECT_NEAR(fan[1].V, 0.25436f, 1e-5);
}

}  // namespace
}  // namespace kwz
