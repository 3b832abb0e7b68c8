// Texture drawing on the software renderer: what the drawers put in the pixels.
#include <filesystem>

#include <kwz210/Bob.h>
#include <kwz210/Font.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/PixelFixture.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

// Colours are 0xAARRGGBB and fully opaque. kBack differs from the picture's colours, so a pixel
// nobody drew can be told from a drawn one.
constexpr uint32_t kBack = 0xFF000040, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kMagenta = 0xFFFF00FF;

// Each test puts pictures in texture slots, draws them on a 32 x 32 frame and reads single pixels
// back through Frame().
class TexturePixels : public PixelFixture {
 protected:
  TexturePixels() : PixelFixture(32, 32) {}
  void SetUp() override {
    PixelFixture::SetUp();
    // A skip inside the base SetUp returns only from that function, so without this check a
    // skipped test would still go on to clear the display.
    if (!IsSkipped()) D().Clear(kBack);
  }

  // A 4 x 4 picture: red left half, green right half, magenta in one corner.
  static platform::Image Quad4() {
    platform::Image img(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) img.At(x, y) = x < 2 ? kRed : kGreen;
    // Replaces one green pixel, the bottom right one, so the right half is not wholly green.
    img.At(3, 3) = kMagenta;
    return img;
  }

  std::shared_ptr<Texture> tex = detail::MakeService<Texture>();
};

TEST_F(TexturePixels, KeyedPngDrawsWithItsKeyPixelsTransparent) {
  WriteFile(dir / "q.png", platform::EncodePng(Quad4()));
  ASSERT_TRUE(tex->Load(1, "q.png"));
  // The whole picture goes to (10, 20), so its magenta pixel (3, 3) lands on (13, 23) and x 14 is
  // the first column past it.
  tex->RenderFastest(1, 0, 0, 4, 4, 10, 20);
  const platform::Image f = Frame();
  EXPECT_EQ(f.At(10, 20), kRed);
  EXPECT_EQ(f.At(13, 20), kGreen);
  EXPECT_EQ(f.At(13, 23), kBack);  // the key
  EXPECT_EQ(f.At(14, 20), kBack);
}

TEST_F(TexturePixels, SavedTexturesDrawTheSamePixelsAfterLoading) {
  WriteFile(dir / "q.png", platform::EncodePng(Quad4()));
  // The last argument 0 turns the colour key off, so magenta stays an ordinary colour through
  // saving, loading and drawing.
  ASSERT_TRUE(tex->Load(1, "q.png", 0));
  ASSERT_TRUE(tex->Save(1, "q.bmp"));
  ASSERT_TRUE(tex->Save(1, "q.dds", false, DDS));
  ASSERT_TRUE(tex->Load(2, "q.bmp", 0));
  ASSERT_TRUE(tex->Load(3, "q.dds", 0));
  // The three slots are drawn 8 pixels apart, so adding 8 or 16 to x finds the same picture pixel
  // in each copy.
  tex->RenderFastest(1, 0, 0, 4, 4, 0, 0);
  tex->RenderFastest(2, 0, 0, 4, 4, 8, 0);
  tex->RenderFastest(3, 0, 0, 4, 4, 16, 0);
  const platform::Image f = Frame();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(f.At(x + 8, y), f.At(x, y));
      EXPECT_EQ(f.At(x + 16, y), f.At(x, y));
    }
  // Comparing the copies with each other would also pass if all of them had lost the magenta
  // pixel.
  EXPECT_EQ(f.At(3, 3), kMagenta);
}

TEST_F(TexturePixels, CopyAndRenderIntoASlot) {
  detail::FillSlot(1, Quad4());
  State().TextureSlots[1].loaded = true;
  detail::FillSlot(2, platform::Image(8, 8, 0xFF0000FF));
  State().TextureSlots[2].loaded = true;

  // The source starts at (2, 0), the top of the green half, and lands on (0, 0) to (1, 1).
  tex->CopyToTexture(1, 2, 0, 2, 2, 2, 0, 0);  // green 2 x 2 at the corner
  // Covers x 4 to 5 and y 4 to 7, so (5, 7) is its last pixel and (6, 4) the first beyond it.
  tex->RenderToTexture(1, 0, 0, 2, 4, 2, 4, 4, 255);  // red 2 x 4 at (4, 4), blended
  const platform::Image& p = *State().TextureSlots[2].pixels;
  EXPECT_EQ(p.At(0, 0), kGreen);
  EXPECT_EQ(p.At(1, 1), kGreen);
  EXPECT_EQ(p.At(2, 2), 0xFF0000FFu);
  EXPECT_EQ(p.At(4, 4), kRed);
  EXPECT_EQ(p.At(5, 7), kRed);
  EXPECT_EQ(p.At(6, 4), 0xFF0000FFu);

  // The renderer's texture holds the same pixels: draw it and compare.
  tex->RenderFastest(2, 0, 0, 8, 8, 0, 0);
  const platform::Image f = Frame();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f.At(x, y), p.At(x, y)) << x << "," << y;
}

TEST_F(TexturePixels, MirroredBobCoversTheSameRectangle) {
  detail::FillSlot(1, Quad4());
  State().TextureSlots[1].loaded = true;
  Bob bob;
  bob.Texture(1);
  // Three rows leave out the magenta pixel. At scale 2 from (4, 4) the quad covers x 4 to 11 and y
  // 4 to 9.
  bob.TextureRect(0, 0, 4, 3);
  bob.X(4);
  bob.Y(4);
  bob.Scaled(2);
  bob.Mirror(true);
  bob.Render();
  // Pixels away from the colour edge (the filter blends across it).
  const platform::Image f = Frame();
  EXPECT_EQ(f.At(5, 5), kGreen);  // the right half now on the left
  EXPECT_EQ(f.At(10, 5), kRed);
  EXPECT_EQ(f.At(5, 7), kGreen);
  EXPECT_EQ(f.At(3, 5), kBack);
  EXPECT_EQ(f.At(12, 5), kBack);
  EXPECT_EQ(f.At(10, 10), kBack);  // 3 rows at scale 2
}

TEST_F(TexturePixels, WholeDegreesTurnClockwise) {
  platform::Image img(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.At(x, y) = x < 4 ? kRed : kGreen;
  detail::FillSlot(1, img);
  State().TextureSlots[1].loaded = true;
  Bob bob;
  bob.Texture(1);
  bob.TextureRect(0, 0, 8, 8);
  bob.X(12);
  bob.Y(12);
  bob.RotateAsDegree(true);
  // The 8 x 8 square at (12, 12) turns about its centre, so it still covers x and y 12 to 19 and
  // only its colours move.
  bob.Rotate(90);
  bob.Render();
  platform::Image f = Frame();
  EXPECT_EQ(f.At(14, 13), kRed);  // the left half now on top
  EXPECT_EQ(f.At(14, 18), kGreen);
  // Cleared so that the second check can't pass on pixels left by the first draw.
  D().Clear(kBack);
  tex->RenderFaster(1, 0, 0, 8, 8, 12, 12, 255, 270);
  f = Frame();
  EXPECT_EQ(f.At(14, 13), kGreen);
  EXPECT_EQ(f.At(14, 18), kRed);
}

TEST_F(TexturePixels, TexturesDrawTheSameAfterADeviceRebuild) {
  WriteFile(dir / "q.png", platform::EncodePng(Quad4()));
  ASSERT_TRUE(tex->Load(1, "q.png"));
  ASSERT_TRUE(tex->Create(2, 4));
  // Slot 2 gets its pixels by copying and not from a file, so the rebuild has to carry over both
  // kinds of texture.
  tex->CopyToTexture(1, 0, 0, 4, 4, 2, 0, 0);
  tex->RenderFastest(1, 0, 0, 4, 4, 0, 0);
  tex->RenderFastest(2, 0, 0, 4, 4, 8, 0);
  const platform::Image before = Frame();

  // The order matters: the pixels are saved while the textures still exist, the textures go before
  // the display is reset, and they are read back only afterwards.
  ASSERT_TRUE(SaveTexturesForRestore());
  ReleaseTextures();
  ASSERT_TRUE(D().Reset());
  ASSERT_TRUE(ReloadTexturesAfterRestore());
  // Reloading also removes the temporary files, one for each slot.
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore1.dds"));
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore2.dds"));
  D().Clear(kBack);
  tex->RenderFastest(1, 0, 0, 4, 4, 0, 0);
  tex->RenderFastest(2, 0, 0, 4, 4, 8, 0);
  const platform::Image after = Frame();
  EXPECT_EQ(after.Pixels(), before.Pixels());
}

}  // namespace
}  // namespace kwz::test
