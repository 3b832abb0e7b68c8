// The same scenes through every display path on OpenGL (SDL's software renderer, SDL's
// OpenGL renderer, the engine's own OpenGL display) give the same picture.
//
// Tolerance: each channel within kTolerance of the software renderer's picture at the
// same pixel. The software renderer samples the nearest texel and blends with integer
// arithmetic; OpenGL samples linearly and blends in floating point, which moves a
// channel by a few steps (textures here change by at most 3 per texel) and an edge of
// a turned, scaled or skewed quad by up to a pixel. So a pixel that misses at its own
// place must match one of its eight neighbours within the tolerance, and at most
// kEdgeShare of the picture may take that allowance. A gamma above 1 multiplies the
// differences too, and the tolerance with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "gl/GlFixture.h"

namespace kwz::test {
namespace {

using platform::AffineDraw;
using platform::BlendMode;
using platform::IntRect;
using platform::ScreenVertex;
using platform::Topology;

constexpr int kTolerance = 4;
constexpr double kEdgeShare = 0.02;
constexpr int32_t kFrameW = 128, kFrameH = 96;

struct Difference {
  int32_t Moved = 0;      // off at their own place, matched by a neighbour
  int32_t Unmatched = 0;  // matched nowhere near
  int32_t FirstX = -1, FirstY = -1;
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

Difference Compare(const Image& got, const Image& want, int tolerance) {
  Difference d;
  for (int32_t y = 0; y < got.Height(); ++y) {
    for (int32_t x = 0; x < got.Width(); ++x) {
      if (Near(got.At(x, y), want.At(x, y), tolerance)) continue;
      bool matched = false;
      for (int32_t dy = -1; dy <= 1 && !matched; ++dy) {
        for (int32_t dx = -1; dx <= 1 && !matched; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          matched = nx >= 0 && ny >= 0 && nx < want.Width() && ny < want.Height() &&
                    Near(got.At(x, y), want.At(nx, ny), tolerance);
        }
      }
      if (matched) {
        ++d.Moved;
      } else if (d.Unmatched++ == 0) {
        d.FirstX = x;
        d.FirstY = y;
      }
    }
  }
  return d;
}

::testing::AssertionResult SamePicture(const Image& got, const Image& want) {
  if (got.Width() != want.Width() || got.Height() != want.Height()) {
    return ::testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height()
                                         << " against " << want.Width() << "x" << want.Height();
  }
  const Difference d = Compare(got, want, kTolerance);
  const double share = static_cast<double>(d.Moved) / (static_cast<double>(got.Width()) * got.Height());
  if (d.Unmatched == 0 && share <= kEdgeShare) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << d.Unmatched << " pixels match nothing near, " << d.Moved << " only a neighbour";
  if (d.Unmatched > 0) {
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "0x%08X against 0x%08X", got.At(d.FirstX, d.FirstY),
                  want.At(d.FirstX, d.FirstY));
    failure << "; first at (" << d.FirstX << ", " << d.FirstY << "): " << pixels;
  }
  return failure;
}

// A smooth picture: colour ramps of 3 steps a texel, alpha falling towards one corner.
Image Ramp() {
  Image image(32, 32);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const auto a = static_cast<uint32_t>(255 - (x + y) * 2);
      image.At(x, y) = a << 24 | static_cast<uint32_t>(100 + x * 3) << 16 |
                       static_cast<uint32_t>(40 + y * 3) << 8 | static_cast<uint32_t>(200 - x * 3);
    }
  }
  return image;
}

// Blocks of one colour each, 8 texels wide: exact under nearest and linear sampling
// alike as long as texels land on pixels.
Image Blocks() {
  Image image(16, 16);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool right = x >= 8, bottom = y >= 8;
      image.At(x, y) = !bottom ? (right ? 0xFF00C000u : 0xFFE00000u) : (right ? 0x80FFFFFFu : 0xFF2040F0u);
    }
  }
  return image;
}

// The scene: plain, quarter-turned, freely turned and tinted, scaled, additive, skewed,
// clipped, through a target, untextured triangles and lines.
void DrawScene(Display& d) {
  auto blocks = d.CreateTexture(Blocks());
  auto ramp = d.CreateTexture(Ramp());
  auto target = d.CreateTargetTexture(24, 24);
  d.Clear(0xFF203040);

  d.Draw(WholeOf(*blocks, 4, 4));
  QuadDraw quarter = WholeOf(*blocks, 24, 4);
  quarter.CenterX = quarter.CenterY = 8;
  quarter.Angle = static_cast<float>(3 * std::numbers::pi / 2);
  d.Draw(quarter);
  QuadDraw turned = WholeOf(*ramp, 48, 6);
  turned.CenterX = turned.CenterY = 16;
  turned.Angle = static_cast<float>(std::numbers::pi / 6);
  turned.Color = 0xC0FFC080;
  d.Draw(turned);
  QuadDraw scaled = WholeOf(*ramp, 4, 26);
  scaled.ScaleX = 1.5f;
  scaled.ScaleY = -1.25f;  // mirrored upwards
  scaled.Y = 66;
  d.Draw(scaled);
  QuadDraw added = WholeOf(*ramp, 40, 44);
  added.Blend = BlendMode::Additive;
  added.Color = 0xC0FFFFFF;
  d.Draw(added);
  AffineDraw skew;
  skew.Texture = ramp.get();
  skew.Source = {0, 0, 32, 32};
  skew.M21 = 0.5f;
  skew.M12 = 0.25f;
  skew.Dx = 84;
  skew.Dy = 8;
  d.Draw(skew);

  d.SetRenderTarget(target.get());
  d.Clear(0x40000080);
  d.Draw(WholeOf(*blocks, 4, 2));
  d.SetRenderTarget(nullptr);
  d.Draw(WholeOf(*target, 100, 60));

  d.SetClip(IntRect{76, 48, 96, 64});
  d.Clear(0xFF808000);
  d.Draw(WholeOf(*blocks, 88, 40));
  d.SetClip(std::nullopt);

  const std::vector<ScreenVertex> fan{{70, 70, 0x80FF00FF}, {90, 70, 0x80FF00FF},
                                      {95, 90, 0x80FF00FF}, {70, 92, 0x80FF00FF}};
  d.DrawTriangles(fan, nullptr, BlendMode::Normal, Topology::Fan);
  const std::vector<ScreenVertex> strip{{4, 72, 0xFFFFFFFF, 0, 0}, {20, 72, 0xFFFFFFFF, 1, 0},
                                        {4, 88, 0xFFFFFFFF, 0, 1}, {20, 88, 0xFFFFFFFF, 1, 1}};
  d.DrawTriangles(strip, blocks.get(), BlendMode::Additive, Topology::Strip);
  const std::vector<ScreenVertex> line{{40, 90, 0xFFFFFF00}, {120, 90, 0xFFFFFF00}, {120, 40, 0xFF00FFFF}};
  d.DrawLines(line, BlendMode::Normal);
}

class GlPixelTest : public ::testing::TestWithParam<Path> {
 protected:
  static void SetUpTestSuite() { KeepVideoUp(); }
};

INSTANTIATE_TEST_SUITE_P(Paths, GlPixelTest, ::testing::Values(Path::SdlOpenGl, Path::OwnOpenGl),
                         [](const auto& info) { return PathName(info.param); });

TEST_P(GlPixelTest, SceneMatchesTheSoftwareRenderer) {
  Image want, got;
  {
    auto software = Open(Path::Software, kFrameW, kFrameH);
    ASSERT_TRUE(software);
    DrawScene(*software);
    want = software->ReadPixels();
  }
  auto display = Open(GetParam(), kFrameW, kFrameH);
  if (!display) return;
  DrawScene(*display);
  got = display->ReadPixels();
  EXPECT_TRUE(SamePicture(got, want));
  // The picture is no blank: the ramps and blocks reached it.
  EXPECT_EQ(got.At(6, 6), 0xFFE00000u);
  EXPECT_EQ(got.At(26, 6), 0xFF2040F0u);  // the quarter turn brought blue top-left
}

// The picture at gamma 1 with every colour channel scaled by gamma and clamped at full:
// what presenting at that gamma should show.
Image WithGamma(const Image& image, float gamma) {
  Image out(image.Width(), image.Height());
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) {
      const uint32_t p = image.At(x, y);
      uint32_t q = p & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const double c = std::min(255.0, ((p >> shift) & 0xFF) * static_cast<double>(gamma));
        q |= static_cast<uint32_t>(std::lround(c)) << shift;
      }
      out.At(x, y) = q;
    }
  }
  return out;
}

// Gamma is applied on the way to the window, also above 1 where channels clamp. Each
// display is held to its own picture at gamma 1, pixel for pixel: the scene test above
// already holds that picture to the software renderer's, and comparing across renderers
// again here would only scale up where their edges differ.
TEST_P(GlPixelTest, PresentedFrameMatchesWithGamma) {
  Image plain;
  {
    auto display = Open(GetParam(), kFrameW, kFrameH);
    if (!display) return;
    DrawScene(*display);
    display->Present(1.0f);
    plain = ReadPresented(*display);
  }
  for (const float gamma : {0.5f, 1.5f, 2.5f}) {
    SCOPED_TRACE(gamma);
    auto again = Open(GetParam(), kFrameW, kFrameH);
    ASSERT_TRUE(again);
    DrawScene(*again);
    again->Present(gamma);
    const Difference d = Compare(ReadPresented(*again), WithGamma(plain, gamma), kTolerance);
    EXPECT_EQ(d.Unmatched + d.Moved, 0) << "first at (" << d.FirstX << ", " << d.FirstY << ")";
  }
}

// The engine's own display draws a frame that the window shows as drawn straight into
// the window, y turned over; a frame that a gamma needs goes through the frame target.
// Both give the one picture, pixel for pixel, read back and shown alike.
TEST(GlStraightToWindow, DrawsWhatTheFrameTargetDraws) {
  KeepVideoUp();
  auto straight = Open(Path::OwnOpenGl, kFrameW, kFrameH);
  if (!straight) return;
  auto kept = Open(Path::OwnOpenGl, kFrameW, kFrameH);
  ASSERT_TRUE(kept);
  auto& straightGl = dynamic_cast<platform::GlDisplay&>(*straight);
  auto& keptGl = dynamic_cast<platform::GlDisplay&>(*kept);
  kept->Present(0.5f);  // the next frame goes to the frame target for its gamma
  ASSERT_TRUE(straightGl.DrawsToWindow());
  ASSERT_FALSE(keptGl.DrawsToWindow());

  DrawScene(*straight);
  DrawScene(*kept);
  const Image fromWindow = straight->ReadPixels();
  ExpectSamePicture(fromWindow, kept->ReadPixels());
  EXPECT_EQ(fromWindow.At(26, 6), 0xFF2040F0u);  // the quarter turn kept its way round
  EXPECT_EQ(fromWindow.At(80, 50), 0xFF808000u);  // the clip kept its place
  straight->Present();
  kept->Present();
  ExpectSamePicture(ReadPresented(*straight), ReadPresented(*kept));
}

}  // namespace
}  // namespace kwz::test
