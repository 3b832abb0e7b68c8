// Where quad corners land, checked against hand-worked placements.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/QuadGeometry.h"

namespace kwz::platform {
namespace {

TEST(QuadGeometry, ClockwiseDegreesSnapsQuarterTurns) {
  // The angle goes in as counter-clockwise radians and comes out as clockwise degrees, hence the
  // minus signs. A float cannot hold these multiples of pi exactly, so the exact comparisons pass
  // only because near quarter turns are snapped; 0.1 is far from one and is merely converted.
  EXPECT_EQ(ClockwiseDegrees(static_cast<float>(3 * std::numbers::pi / 2)), -270.0);
  EXPECT_EQ(ClockwiseDegrees(static_cast<float>(std::numbers::pi / 2)), -90.0);
  EXPECT_EQ(ClockwiseDegrees(0), 0.0);
  EXPECT_NEAR(ClockwiseDegrees(0.1f), -5.7296, 1e-3);
}

TEST(QuadGeometry, CornersScaleTurnAndMove) {
  QuadDraw d;
  d.Source = {8, 0, 12, 2};  // 4 x 2 of a 16 x 4 texture
  d.ScaleX = 2;
  d.ScaleY = 3;
  d.CenterX = 4;
  d.CenterY = 3;
  d.Angle = static_cast<float>(std::numbers::pi / 2);  // a quarter turn counter-clockwise
  d.X = 100;
  d.Y = 50;
  // X and Y place the unturned top-left corner, so the centre lies at (100 + 4, 50 + 3) = (104,
  // 53) and each turned offset is added to that: the first corner is (104 - 3, 53 + 4) = (101,
  // 57). Corners run top-left, top-right, bottom-left, bottom-right.
  const QuadCorners c = CornersOf(d, 16, 4);
  // Scaled: 8 x 6 about (4, 3); the top-left corner (-4, -3) from the centre turns to
  // (-3, 4): left and down.
  EXPECT_FLOAT_EQ(c.X[0], 101);
  EXPECT_FLOAT_EQ(c.Y[0], 57);
  EXPECT_FLOAT_EQ(c.X[1], 101);  // top-right (4, -3) -> (-3, -4)
  EXPECT_FLOAT_EQ(c.Y[1], 49);
  EXPECT_FLOAT_EQ(c.X[3], 107);  // bottom-right (4, 3) -> (3, -4)
  EXPECT_FLOAT_EQ(c.Y[3], 49);
  // Texture coordinates are the source edges over the texture size: 8 / 16, 12 / 16 and 2 / 4.
  // Scale and turn leave them alone.
  EXPECT_FLOAT_EQ(c.U[0], 0.5f);
  EXPECT_FLOAT_EQ(c.U[3], 0.75f);
  EXPECT_FLOAT_EQ(c.V[3], 0.5f);
}

TEST(QuadGeometry, CopyOfAMirroredQuadReachesBackAndKeepsItsCentre) {
  QuadDraw d;
  d.Source = {0, 0, 10, 4};
  d.ScaleX = -2;
  d.CenterX = -10;
  d.CenterY = 2;
  d.X = 50;
  d.Y = 20;
  // The negative scale makes the quad run left from 50 to 50 - 2 * 10 = 30. A copy needs a
  // positive size, so it starts at 30, is 20 wide and carries the mirroring in FlipX.
  const CopyPlacement p = PlaceCopy(d);
  EXPECT_FLOAT_EQ(p.X, 30);
  EXPECT_FLOAT_EQ(p.Y, 20);
  EXPECT_FLOAT_EQ(p.W, 20);
  EXPECT_FLOAT_EQ(p.H, 4);
  EXPECT_FLOAT_EQ(p.CenterX, 10);  // the same screen point, 40, from the new left edge
  EXPECT_FLOAT_EQ(p.CenterY, 2);
  EXPECT_TRUE(p.FlipX);
  EXPECT_FALSE(p.FlipY);
}

// Nearest sampling stands in for linear only where each texel covers one whole pixel.
TEST(QuadGeometry, PixelExactOnlyUnscaledOnWholePixels) {
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  struct Case {
    const char* what;
    float scaleX, scaleY, centerX, angle, x, y;
    bool exact;
  };
  const Case cases[] = {
      {"upright on whole pixels", 1, 1, 2, 0, 10, 20, true},
      {"mirrored and flipped", -1, -1, 0, 0, 10, 20, true},
      {"half a pixel off", 1, 1, 0, 0, 10.5f, 20, false},
      {"scaled", 2, 2, 0, 0, 10, 20, false},
      {"turned a little", 1, 1, 2, 0.1f, 10, 20, false},
      {"a quarter turn onto whole pixels", 1, 1, 2, quarter, 10, 20, true},
      {"a quarter turn about a half pixel", 1, 1, 2.5f, quarter, 10, 20, false},
      {"a half turn", 1, 1, 2, 2 * quarter, 10, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuadDraw d;
    // With the centre at (2, 3) the quarter turn pivots on (12, 23) and the 4 x 6 quad's edges
    // stay whole. At 2.5 the pivot is (12.5, 23), and the turned left edge falls on 12.5 - 3 =
    // 9.5.
    d.Source = {0, 0, 4, 6};
    d.ScaleX = c.scaleX;
    d.ScaleY = c.scaleY;
    d.CenterX = c.centerX;
    d.CenterY = 3;
    d.Angle = c.angle;
    d.X = c.x;
    d.Y = c.y;
    EXPECT_EQ(PixelExact(d), c.exact);
  }
  AffineDraw a;
  a.Dx = 3;
  EXPECT_TRUE(PixelExact(a));
  a.M11 = 0;
  a.M22 = 0;
  a.M12 = 1;
  a.M21 = -1;  // a quarter turn
  EXPECT_TRUE(PixelExact(a));
  a.M11 = 0.5f;  // a skew
  EXPECT_FALSE(PixelExact(a));
  // Start afresh, or the skew left in M11 would fail the check whatever Dy is.
  a = AffineDraw{};
  a.Dy = 0.25f;
  EXPECT_FALSE(PixelExact(a));
}

TEST(QuadGeometry, AffineCornersFollowTheMatrix) {
  AffineDraw d;
  d.Source = {0, 0, 4, 2};
  d.M11 = 1;
  d.M12 = 0.5f;
  d.M21 = 2;
  d.M22 = 1;
  d.Dx = 10;
  d.Dy = 20;
  // A point (x, y) goes to (x * M11 + y * M21 + Dx, x * M12 + y * M22 + Dy), so (4, 2) lands on (4
  // + 4 + 10, 2 + 2 + 20) = (18, 24). M12 and M21 differ so that swapping them shows: (4, 0) would
  // then land at y 28 instead of 22.
  const QuadCorners c = CornersOf(d, 4, 2);
  EXPECT_FLOAT_EQ(c.X[1], 14);  // (4, 0)
  EXPECT_FLOAT_EQ(c.Y[1], 22);
  EXPECT_FLOAT_EQ(c.X[2], 14);  // (0, 2)
  EXPECT_FLOAT_EQ(c.Y[2], 22);
  EXPECT_FLOAT_EQ(c.X[3], 18);
  EXPECT_FLOAT_EQ(c.Y[3], 24);
}

}  // namespace
}  // namespace kwz::platform
