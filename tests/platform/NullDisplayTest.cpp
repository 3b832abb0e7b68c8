// The display without a renderer: textures keep their pixels, the frame reads black,
// sprite draws are counted and device states can be forced like a real display's.
#include "platform/NullDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kwz::platform {
namespace {

TEST(NullDisplayTest, TexturesKeepTheirSizeAndPixels) {
  NullDisplay display(320, 200);
  EXPECT_EQ(display.Width(), 320);
  EXPECT_EQ(display.Height(), 200);
  auto texture = display.CreateTexture(Image(3, 2, 0x80112233u));
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  // The last texel is read on purpose: in an image 3 wide and 2 high, (2, 1) exists only if width
  // and height have not been swapped.
  EXPECT_EQ(display.ReadPixels(texture.get()).At(2, 1), 0x80112233u);

  auto streaming = display.CreateStreamingTexture(4, 4);
  display.UpdateTexture(*streaming, Image(4, 4, 0xFF0000FFu));
  EXPECT_EQ(display.ReadPixels(streaming.get()).At(3, 3), 0xFF0000FFu);
  // The image must have the texture's own size; 5 x 4 into a 4 x 4 texture throws.
  EXPECT_THROW(display.UpdateTexture(*streaming, Image(5, 4)), std::invalid_argument);

  // Without a texture argument ReadPixels gives the frame. Its far corner reads opaque black
  // though nothing was cleared first.
  const Image frame = display.ReadPixels();
  ASSERT_EQ(frame.Width(), 320);
  ASSERT_EQ(frame.Height(), 200);
  EXPECT_EQ(frame.At(319, 199), 0xFF000000u);
}

TEST(NullDisplayTest, CountsTheSpriteDrawsThatNameATexture) {
  NullDisplay display;
  auto texture = display.CreateTexture(Image(8, 8));
  QuadDraw quad;
  display.Draw(quad);  // no texture: nothing to draw
  quad.Texture = texture.get();
  display.Draw(quad);
  AffineDraw affine;
  affine.Texture = texture.get();
  display.Draw(affine);
  const ScreenVertex v[3]{};
  display.DrawTriangles(v, texture.get(), BlendMode::Normal);
  // Four draws were made and two count: the textured quad and the affine one. DrawTriangles adds
  // nothing to this count, even with a texture.
  EXPECT_EQ(display.SpriteDraws(), 2);
  display.ResetSpriteDraws();
  EXPECT_EQ(display.SpriteDraws(), 0);
}

TEST(NullDisplayTest, ForcedStatesLastUntilReset) {
  NullDisplay display;
  EXPECT_EQ(display.Status(), DeviceStatus::Ok);
  display.ForceStatus(DeviceStatus::Lost);
  EXPECT_EQ(display.Status(), DeviceStatus::Lost);
  // Reset reports success and also ends the forced state, so the next Status is Ok again.
  EXPECT_TRUE(display.Reset());
  EXPECT_EQ(display.Status(), DeviceStatus::Ok);
}

TEST(NullDisplayTest, KeepsTheWindowSettingsItIsGiven) {
  NullDisplay display;
  display.SetMaxTextureSize(512);
  EXPECT_EQ(display.MaxTextureSize(), 512);
  display.SetTitle("Vantorel");
  auto icon = std::make_shared<const Image>(2, 2, 0xFFFFFFFFu);
  display.SetIcon(icon);
  EXPECT_EQ(display.Config().Title, "Vantorel");
  // Shared pointers compare by address, so this holds only if the config keeps the very icon it
  // was given, not a copy of its pixels.
  EXPECT_EQ(display.Config().Icon, icon);
  float x = 0, y = 0;
  // Window and frame coordinates are the same here: no scale or offset is applied.
  display.WindowToFrame(12, 34, x, y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 34);
}

}  // namespace
}  // namespace kwz::platform
