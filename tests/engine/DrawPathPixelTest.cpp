// One scene of quads drawn through each of the engine's quad drawers on the software
// renderer: Bob.Render, Texture.Render and the sprite pass must give the same picture,
// pixel for pixel, with additive blending, a quarter turn, a free turn, scaling and
// mirroring in it; Bobs drawn frame after frame through the same kept turns as
// Texture.Render; and a skew drawn by RenderSkew the same as by RenderTransform.
#include <array>
#include <functional>
#include <iterator>
#include <vector>

#include <kwz210/Bob.h>
#include <kwz210/Sprite.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/PixelFixture.h"
#include "platform/DisplayFixture.h"
#include "platform/SdlDisplay.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {
namespace {

constexpr uint32_t kBackdrop = 0xFF203040;
constexpr int32_t kSize = 8;

// One quad of the scene: where, turned by whole degrees, scaled, mirrored, tinted.
struct Look {
  float x, y;
  float degrees;
  float scale;
  bool mirror;
  float a, r, g, b;
  bool additive;
};

// Overlapping quads, so that blends meet what lies under them.
constexpr Look kScene[] = {
    {2, 2, 0, 1, false, 255, 255, 255, 255, false},     // plain, on whole pixels
    {6, 4, 0, 1, false, 160, 255, 128, 64, false},      // tinted, half transparent, over it
    {9, 2, 0, 1, false, 200, 255, 255, 255, true},      // additive over both
    {20, 2, 90, 1, false, 255, 255, 255, 255, false},   // a quarter turn
    {32, 3, 30, 1, false, 220, 128, 255, 255, false},   // a free turn: sampled linearly
    {2, 16, 0, 1.5f, false, 255, 255, 255, 255, false},  // scaled
    {18, 16, 0, 1, true, 255, 255, 255, 255, false},    // mirrored
    {24, 18, 200, 1, true, 128, 255, 255, 255, true},   // turned, mirrored, additive
};

class DrawPathPixels : public PixelFixture {
 protected:
  DrawPathPixels() : PixelFixture(48, 32) {}
  void SetUp() override {
    PixelFixture::SetUp();
    if (IsSkipped()) return;
    BuildAngleTables();
    detail::FillSlot(1, SeeThroughGradient());
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    PixelFixture::TearDown();
  }

  // The frame after the draws, on a fresh background.
  platform::Image Draw(const std::function<void()>& draws) {
    D().Clear(kBackdrop);
    draws();
    return Frame();
  }

  // The scene's quads as Bobs, set up once as a game sets up its own.
  static std::vector<Bob> SceneBobs() {
    std::vector<Bob> bobs(std::size(kScene));
    for (size_t i = 0; i < bobs.size(); ++i) {
      const Look& l = kScene[i];
      Bob& b = bobs[i];
      b.Texture(1);
      b.TextureRect(0, 0, kSize, kSize);
      b.Scaled(l.scale);
      b.Mirror(l.mirror);
      b.RotateAsDegree(true);
      b.Rotate(l.degrees);
      b.Alpha(l.a);
      b.Red(l.r);
      b.Green(l.g);
      b.Blue(l.b);
      b.Blend(l.additive);
      b.X(l.x);
      b.Y(l.y);
    }
    return bobs;
  }

  // The scene's quads through Texture.Render.
  void DrawSceneByTexture() {
    for (const Look& l : kScene) {
      // A negative scale mirrors back from the corner: start one width further on.
      const float sx = l.mirror ? -l.scale : l.scale;
      const float x = l.mirror ? l.x + static_cast<float>(kSize) * l.scale : l.x;
      tex->Render(1, 0, 0, kSize, kSize, x, l.y, l.a, l.r, l.g, l.b, l.degrees, sx, l.scale, true, 0, 2, 2, 1, 1, 0,
                  l.additive);
    }
  }

  std::shared_ptr<Texture> tex = detail::MakeService<Texture>();
};

TEST_F(DrawPathPixels, BobTextureAndSpritePassDrawTheSamePicture) {
  const platform::Image byBob = Draw([] {
    for (Bob& b : SceneBobs()) b.Render();
  });
  const platform::Image byTexture = Draw([&] { DrawSceneByTexture(); });
  const platform::Image bySprites = Draw([] {
    auto sprite = detail::MakeService<Sprite>();
    constexpr auto n = static_cast<int32_t>(std::size(kScene));
    sprite->Init(n);
    // Sprite 1 is drawn last, in front: the scene goes in back to front.
    for (int32_t i = 0; i < n; ++i) {
      const Look& l = kScene[static_cast<size_t>(i)];
      const int32_t s = n - i;
      sprite->Activate(s, l.x, l.y, 1, 0, 0, 0, 0, kSize, kSize, true);
      sprite->Scaled(s, l.scale);
      sprite->Mirror(s, l.mirror);
      sprite->Rotate(s, l.degrees);
      sprite->Alpha(s, l.a);
      sprite->SetRGB(s, l.r, l.g, l.b);
      sprite->Blend(s, l.additive);
    }
    sprite->RenderFast();
  });
  EXPECT_NE(byBob.At(3, 3), kBackdrop);  // the scene is there
  EXPECT_NE(byBob.At(21, 3), kBackdrop);
  EXPECT_NE(byBob.At(35, 6), kBackdrop);
  ExpectSamePicture(byTexture, byBob);
  ExpectSamePicture(bySprites, byBob);
}

// A game keeps its Bobs and draws them frame after frame. On the software renderer a
// turned or mirrored quad met again is drawn as a plain copy of a turn kept from the frame
// before: a Bob must reach that copy path as Texture.Render does, with the same turns
// (Texture.Render's same quads make none of their own) and the pixels of turning anew.
TEST_F(DrawPathPixels, BobsDrawnFrameAfterFrameUseTextureRendersKeptTurns) {
  auto* sdl = dynamic_cast<platform::SdlDisplay*>(&D());
  if (sdl == nullptr || sdl->RendererName() != "software") GTEST_SKIP() << "not SDL's software renderer";
  ASSERT_EQ(D().Quads(), platform::QuadPath::Copy);
  // The scene's quads that are turned or mirrored, each its own turn.
  constexpr size_t kTurned = 4;
  std::vector<Bob> bobs = SceneBobs();
  auto frame = [&](const std::function<void()>& draws) {
    D().Clear(kBackdrop);
    draws();
    D().Present();
    return Frame();
  };
  auto byBobs = [&] {
    for (Bob& b : bobs) b.Render();
  };
  const platform::Image turnedAnew = frame(byBobs);
  EXPECT_EQ(sdl->KeptTurns(), 0u);
  ExpectSamePicture(frame(byBobs), turnedAnew);  // met again: turned once more and kept
  EXPECT_EQ(sdl->KeptTurns(), kTurned);
  ExpectSamePicture(frame(byBobs), turnedAnew);  // from the kept turns
  for (int i = 0; i < 2; ++i) {
    ExpectSamePicture(frame([&] { DrawSceneByTexture(); }), turnedAnew);
    EXPECT_EQ(sdl->KeptTurns(), kTurned) << "Texture.Render's frame " << i + 1;
  }
}

TEST_F(DrawPathPixels, SkewDrawsTheSameThroughRenderSkewAndRenderTransform) {
  const platform::Image skewed = Draw([&] {
    tex->RenderSkew(1, 0, 0, kSize, kSize, 10, 6, 1.5f, 1, 0.5f, 0.25f, 200, 255, 200, 255, true, false);
    tex->RenderSkew(1, 0, 0, kSize, kSize, 14, 10, 1, 1, -0.5f, 0, 255, 255, 255, 255, true, true);
  });
  const platform::Image transformed = Draw([&] {
    std::array<float, 16> m{};
    m[0] = 1.5f;
    m[1] = 0.25f;
    m[4] = 0.5f;
    m[5] = 1;
    m[12] = 10;
    m[13] = 6;
    m[15] = 1;
    tex->RenderTransform(1, 0, 0, kSize, kSize, m, 200, 255, 200, 255, false);
    m = {};
    m[0] = 1;
    m[4] = -0.5f;
    m[5] = 1;
    m[12] = 14;
    m[13] = 10;
    m[15] = 1;
    tex->RenderTransform(1, 0, 0, kSize, kSize, m, 255, 255, 255, 255, true);
  });
  EXPECT_NE(skewed.At(14, 9), kBackdrop);
  ExpectSamePicture(transformed, skewed);
}

}  // namespace
}  // namespace kwz::test
