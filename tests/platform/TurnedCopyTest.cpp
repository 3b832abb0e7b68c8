// Turned and mirrored copies on the software renderer are kept ready-turned from their
// second sight on; every frame must show the very pixels of turning each copy anew.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/DisplayFixture.h"
#include "platform/SdlDisplay.h"

namespace kwz::test {
namespace {

using platform::BlendMode;
using platform::SdlDisplay;

// 16 x 12 with every alpha from clear to opaque and colours that differ pixel by pixel.
Image Patchwork(uint32_t seed) {
  Image image(16, 12);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const uint32_t alpha = x == 0 || y == 11 ? 0 : x == 3 ? 0x40 : y == 4 ? 0xA0 : 0xFF;
      const uint32_t v = (static_cast<uint32_t>(x * 16 + y * 21) ^ seed) & 0xFF;
      image.At(x, y) = alpha << 24 | v << 16 | static_cast<uint32_t>(255 - v) << 8 | ((v * 7) & 0xFF);
    }
  }
  return image;
}

// Each case one key: turns, mirrors, scales, parts of the texture, places half off the
// frame and at fractions, tints, both blends.
std::vector<QuadDraw> Cases(const platform::GpuTexture& texture) {
  struct Case {
    float x, y, angle, sx, sy, cx, cy;
    platform::IntRect source;
    uint32_t color;
    BlendMode blend;
  };
  const float pi = std::numbers::pi_v<float>;
  const Case cases[] = {
      {20, 14, 0.3f, 1, 1, 8, 6, {0, 0, 16, 12}, 0xFFFFFFFF, BlendMode::Normal},
      {40.5f, 10.25f, 1.0f, 1, 1, 8, 6, {0, 0, 16, 12}, 0xC080FF40, BlendMode::Normal},
      {-6, 30, 2.5f, 1.5f, 1.5f, 12, 9, {0, 0, 16, 12}, 0xFFFFFFFF, BlendMode::Additive},
      {70, -5, -0.7f, -1, 1, -8, 6, {0, 0, 16, 12}, 0x80FFFFFF, BlendMode::Normal},
      {88, 60, 4.0f, 1, -1, 8, -6, {2, 1, 14, 11}, 0xFF40C0FF, BlendMode::Additive},
      {30, 40, pi / 2, 1, 1, 8, 6, {0, 0, 16, 12}, 0xFFFFFFFF, BlendMode::Normal},
      {55, 35, pi, 0.75f, 1.25f, 0, 0, {4, 0, 12, 8}, 0xE0FFFFFF, BlendMode::Normal},
      {12, 55, 0, -1, -1, 0, 0, {0, 0, 16, 12}, 0xFFFF8080, BlendMode::Normal},
      {64.75f, 22.5f, 5.9f, 2, 2, 3.5f, 2.25f, {0, 0, 16, 12}, 0x60FFFFFF, BlendMode::Additive},
      {50, 50, 0.8f, 3, 1, 1, 6, {0, 0, 1, 12}, 0xFFFFFFFF, BlendMode::Normal},  // clear pixels only
  };
  std::vector<QuadDraw> draws;
  for (const Case& c : cases) {
    QuadDraw d = WholeOf(texture, c.x, c.y);
    d.Angle = c.angle;
    d.ScaleX = c.sx;
    d.ScaleY = c.sy;
    d.CenterX = c.cx;
    d.CenterY = c.cy;
    d.Source = c.source;
    d.Color = c.color;
    d.Blend = c.blend;
    draws.push_back(d);
  }
  return draws;
}

Image DrawFrame(Display& display, const platform::GpuTexture& back, const std::vector<QuadDraw>& draws) {
  display.Clear(0xFF203040);
  // An unturned backdrop, so that every blend lands on differing pixels.
  for (float y = 0; y < 72; y += 12) {
    for (float x = 0; x < 96; x += 16) display.Draw(WholeOf(back, x, y));
  }
  // Turned copies cut by the clip too.
  display.SetClip(platform::IntRect{3, 2, 90, 69});
  for (const QuadDraw& d : draws) display.Draw(d);
  display.SetClip(std::nullopt);
  const Image picture = display.ReadPixels();
  display.Present();
  return picture;
}

class TurnedCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    made = MakeDisplay(QuadPath::Copy, 96, 72);
    display = dynamic_cast<SdlDisplay*>(made.get());
    ASSERT_NE(display, nullptr);
    if (display->RendererName() != "software") GTEST_SKIP() << "kept turns are the software renderer's";
  }
  std::unique_ptr<Display> made;
  SdlDisplay* display = nullptr;
};

TEST_F(TurnedCopyTest, KeptTurnsDrawTheSamePixelsAsTurningEachCopy) {
  auto texture = display->CreateTexture(Patchwork(0));
  auto back = display->CreateTexture(Patchwork(0x5A));
  const std::vector<QuadDraw> draws = Cases(*texture);
  const Image turnedEachTime = DrawFrame(*display, *back, draws);
  EXPECT_EQ(display->KeptTurns(), 0u);
  const Image turnedOnce = DrawFrame(*display, *back, draws);
  EXPECT_EQ(display->KeptTurns(), draws.size()) << "every case is turned or mirrored";
  const Image kept = DrawFrame(*display, *back, draws);
  ExpectSamePicture(turnedOnce, turnedEachTime);
  ExpectSamePicture(kept, turnedEachTime);
}

TEST_F(TurnedCopyTest, ATextureUpdateTurnsItsCopiesAfresh) {
  auto texture = display->CreateTexture(Patchwork(0));
  auto back = display->CreateTexture(Patchwork(0x5A));
  const std::vector<QuadDraw> draws = Cases(*texture);
  DrawFrame(*display, *back, draws);
  const Image before = DrawFrame(*display, *back, draws);
  ASSERT_GT(display->KeptTurns(), 0u);

  display->UpdateTexture(*texture, Patchwork(0xC3));
  EXPECT_EQ(display->KeptTurns(), 0u);
  const Image turnedEachTime = DrawFrame(*display, *back, draws);
  const Image kept = (DrawFrame(*display, *back, draws), DrawFrame(*display, *back, draws));
  EXPECT_GT(display->KeptTurns(), 0u);
  EXPECT_NE(turnedEachTime.Pixels(), before.Pixels());
  ExpectSamePicture(kept, turnedEachTime);
}

TEST_F(TurnedCopyTest, OnlyTurnsMetInFollowingFramesAreKept) {
  auto texture = display->CreateTexture(Patchwork(0));
  auto back = display->CreateTexture(Patchwork(0x5A));
  QuadDraw quad = WholeOf(*texture, 30, 20);
  // Quads spinning in step: a new turn every frame, each met again only after others.
  for (const float angle : {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f}) {
    quad.Angle = angle;
    DrawFrame(*display, *back, {quad, quad, quad});
  }
  EXPECT_EQ(display->KeptTurns(), 0u);
  // A turn that stays is kept from its second frame on.
  quad.Angle = 0.4f;
  DrawFrame(*display, *back, {quad, quad});
  EXPECT_EQ(display->KeptTurns(), 0u);
  DrawFrame(*display, *back, {quad});
  EXPECT_EQ(display->KeptTurns(), 1u);
}

TEST_F(TurnedCopyTest, AGoneTextureTakesItsTurnsAlong) {
  auto texture = display->CreateTexture(Patchwork(0));
  auto back = display->CreateTexture(Patchwork(0x5A));
  DrawFrame(*display, *back, Cases(*texture));
  DrawFrame(*display, *back, Cases(*texture));
  ASSERT_GT(display->KeptTurns(), 0u);
  texture.reset();
  EXPECT_EQ(display->KeptTurns(), 0u);
}

}  // namespace
}  // namespace kwz::test
