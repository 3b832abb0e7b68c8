// Text through a real display (SDL's software renderer, headless): the pixels of the
// frame show the glyph coverage in the draw's colour, the shadow under the text and
// nothing beyond the rectangle.
#include <gtest/gtest.h>

#include <exception>
#include <memory>

#include "platform/Display.h"
#include "platform/FontCache.h"

namespace kwz::platform {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

class TextPixelTest : public testing::Test {
 protected:
  void SetUp() override {
    try {
      display = Display::Create({160, 80, true, false, "text"});
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no display: " << e.what();
    }
    display->Clear(kBlack);
  }

  // The centre of the stem of a bold "I" drawn at (x, y) in rect.
  struct Stem {
    int32_t x, y;
  };
  Stem StemOf(const IntRect& rect) {
    const auto placed = fonts.Layout(*display, kFont, "I", rect, text_format::Left);
    EXPECT_EQ(placed.size(), 1u);
    if (placed.empty()) return {0, 0};
    const PlacedGlyph& p = placed[0];
    return {p.X + (p.Source.Right - p.Source.Left) / 2, p.Y + (p.Source.Bottom - p.Source.Top) / 2};
  }

  const FontRequest kFont{"Arial", 24, true, false};
  std::unique_ptr<Display> display;
  FontCache fonts;
};

TEST_F(TextPixelTest, GlyphCoverageTakesTheDrawColour) {
  const IntRect rect{10, 10, 150, 70};
  fonts.DrawText(*display, kFont, "I", rect, text_format::Left, 0xFFFF0000u);
  const Stem stem = StemOf(rect);
  const Image frame = display->ReadPixels();
  EXPECT_EQ(frame.At(stem.x, stem.y), 0xFFFF0000u);
  EXPECT_EQ(frame.At(stem.x, 5), kBlack);
  EXPECT_EQ(frame.At(stem.x + 12, stem.y), kBlack);
  // Half-transparent colour blends half over the black frame.
  display->Clear(kBlack);
  fonts.DrawText(*display, kFont, "I", rect, text_format::Left, 0x80FFFFFFu);
  const uint32_t half = display->ReadPixels().At(stem.x, stem.y);
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
}

TEST_F(TextPixelTest, ShadowLiesUnderTheText) {
  const IntRect rect{10, 10, 150, 70};
  const Stem stem = StemOf(rect);
  // The shadow first, 3 pixels right, then the text: where both cover, the text shows.
  fonts.DrawText(*display, kFont, "I", {13, 10, 150, 70}, text_format::Left, 0xFF0000FFu);
  fonts.DrawText(*display, kFont, "I", rect, text_format::Left, 0xFFFFFFFFu);
  const Image frame = display->ReadPixels();
  EXPECT_EQ(frame.At(stem.x, stem.y), 0xFFFFFFFFu);
  EXPECT_EQ(frame.At(stem.x + 4, stem.y) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(TextPixelTest, NothingIsDrawnBeyondTheRectangle) {
  // A row of W cut at x 40 and y 30: the frame right of and below the rectangle stays black.
  fonts.DrawText(*display, {"Arial", 20, false, false}, "WWWWWWWW", {5, 5, 40, 30}, text_format::Left,
                 0xFFFFFFFFu);
  const Image frame = display->ReadPixels();
  bool inside = false;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      const bool lit = frame.At(x, y) != kBlack;
      if (x >= 40 || y >= 30 || x < 5 || y < 5) {
        ASSERT_FALSE(lit) << x << "," << y;
      } else {
        inside = inside || lit;
      }
    }
  }
  EXPECT_TRUE(inside);
}

}  // namespace
}  // namespace kwz::platform
