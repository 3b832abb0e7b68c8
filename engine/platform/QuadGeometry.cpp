/*
 * Works out where a quad's corners land, and how a rectangle copy would place the same quad.
 * CornersOf and SetTextureCoords walk the same corner tables, so position i and texture coordinate
 * i belong to the same source corner. For a QuadDraw, the corners, the pixel-exact test and the
 * copy placement all take their angle from ClockwiseDegrees, so they agree on what counts as a
 * quarter turn. Nothing is kept between calls.
 */
#include "platform/QuadGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwz::platform {

namespace {

// The corners of the source rectangle in its own pixels, in corner order.
constexpr std::array<float, 4> kCornerU{0, 1, 0, 1};
constexpr std::array<float, 4> kCornerV{0, 0, 1, 1};

void SetTextureCoords(QuadCorners& c, const IntRect& src, int32_t texW, int32_t texH) {
  // A texture size of zero or less divides by 1, so the coordinates stay finite, in source pixels.
  const float w = texW > 0 ? static_cast<float>(texW) : 1.0f;
  const float h = texH > 0 ? static_cast<float>(texH) : 1.0f;
  for (size_t i = 0; i < 4; ++i) {
    c.U[i] = static_cast<float>(kCornerU[i] != 0 ? src.Right : src.Left) / w;
    c.V[i] = static_cast<float>(kCornerV[i] != 0 ? src.Bottom : src.Top) / h;
  }
}

bool Whole(float v) { return v == std::floor(v); }

bool Unit(float v) { return v == 1.0f || v == -1.0f; }

}  // namespace

double ClockwiseDegrees(float radians) {
  const double degrees = -static_cast<double>(radians) * 180.0 / std::numbers::pi;
  const double quarters = std::round(degrees / 90.0);
  // The float nearest to pi/2 gives about -90.0000025 degrees, which becomes exactly -90; without
  // this the exact tests for quarter turns would miss it.
  return std::abs(degrees - quarters * 90.0) < 1e-3 ? quarters * 90.0 : degrees;
}

QuadCorners CornersOf(const QuadDraw& d, int32_t texW, int32_t texH) {
  QuadCorners c;
  const double w = static_cast<double>(d.Source.Right) - d.Source.Left;
  const double h = static_cast<double>(d.Source.Bottom) - d.Source.Top;
  // Counter-clockwise on screen (y down) by the angle: the sine enters with the signs
  // of a clockwise turn in mathematical axes. Quarter turns, the common case, are exact
  // and need no trigonometry.
  const double degrees = -ClockwiseDegrees(d.Angle);
  double cs = 1, sn = 0;
  if (degrees != 0) {
    const double quarters = std::fmod(degrees / 90.0, 4.0);
    if (quarters == std::floor(quarters)) {
      constexpr std::array<double, 4> kCos{1, 0, -1, 0}, kSin{0, 1, 0, -1};
      // fmod keeps the sign, so -90 degrees gives -1 and then index 3: cosine 0, sine -1.
      const auto q = static_cast<size_t>(quarters < 0 ? quarters + 4 : quarters);
      cs = kCos[q];
      sn = kSin[q];
    } else {
      const double turn = degrees * std::numbers::pi / 180.0;
      cs = std::cos(turn);
      sn = std::sin(turn);
    }
  }
  for (size_t i = 0; i < 4; ++i) {
    // The centre is measured in scaled pixels from the unturned corner. With width 10, scale 1,
    // centre 0 and degrees 90, the top-right corner goes from (10, 0) to (0, -10), which is up on
    // screen.
    const double qx = d.ScaleX * w * kCornerU[i] - d.CenterX;
    const double qy = d.ScaleY * h * kCornerV[i] - d.CenterY;
    c.X[i] = static_cast<float>(d.CenterX + qx * cs + qy * sn + d.X);
    c.Y[i] = static_cast<float>(d.CenterY - qx * sn + qy * cs + d.Y);
  }
  SetTextureCoords(c, d.Source, texW, texH);
  return c;
}

QuadCorners CornersOf(const AffineDraw& d, int32_t texW, int32_t texH) {
  QuadCorners c;
  const double w = static_cast<double>(d.Source.Right) - d.Source.Left;
  const double h = static_cast<double>(d.Source.Bottom) - d.Source.Top;
  for (size_t i = 0; i < 4; ++i) {
    const double u = w * kCornerU[i], v = h * kCornerV[i];
    // M11 and M12 carry the step along the source's width, M21 and M22 the step along its height;
    // the top-left corner lands on (Dx, Dy).
    c.X[i] = static_cast<float>(d.M11 * u + d.M21 * v + d.Dx);
    c.Y[i] = static_cast<float>(d.M12 * u + d.M22 * v + d.Dy);
  }
  SetTextureCoords(c, d.Source, texW, texH);
  return c;
}

bool PixelExact(const QuadDraw& d) {
  if (!Unit(d.ScaleX) || !Unit(d.ScaleY)) return false;
  const double degrees = ClockwiseDegrees(d.Angle);
  if (degrees == 0) return Whole(d.X) && Whole(d.Y);
  if (std::fmod(degrees, 90.0) != 0) return false;
  // A quarter turn keeps the sides upright; its corners are whole when the first is.
  const QuadCorners c = CornersOf(d, 1, 1);
  return Whole(c.X[0]) && Whole(c.Y[0]);
}

bool PixelExact(const AffineDraw& d) {
  const bool upright = d.M12 == 0 && d.M21 == 0 && Unit(d.M11) && Unit(d.M22);
  const bool quarter = d.M11 == 0 && d.M22 == 0 && Unit(d.M12) && Unit(d.M21);
  return (upright || quarter) && Whole(d.Dx) && Whole(d.Dy);
}

CopyPlacement PlaceCopy(const QuadDraw& d) {
  CopyPlacement p;
  const float w = d.ScaleX * static_cast<float>(d.Source.Right - d.Source.Left);
  const float h = d.ScaleY * static_cast<float>(d.Source.Bottom - d.Source.Top);
  // A mirrored rectangle reaches from the corner back by its scaled size.
  const float left = std::min(0.0f, w), top = std::min(0.0f, h);
  // With ScaleX -1, width 10, X 50 and CenterX 3, left is -10: X becomes 40 and CenterX 13, so the
  // turn is still about 53 on screen.
  p.X = d.X + left;
  p.Y = d.Y + top;
  p.W = std::abs(w);
  p.H = std::abs(h);
  p.CenterX = d.CenterX - left;
  p.CenterY = d.CenterY - top;
  p.Degrees = ClockwiseDegrees(d.Angle);
  p.FlipX = w < 0;
  p.FlipY = h < 0;
  return p;
}

}  // namespace kwz::platform
