// The glyph cache and text layout over a test display: fonts found by family, metrics
// at 96 dpi, alignment and clipping positions, the cache, and bounds on bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/FontCache.h"
#include "platform/NullDisplay.h"
#include "platform/RecordingDisplay.h"

namespace kwz::platform {
namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// The quads of the display's current frame painted upright and unscaled onto an opaque
// black frame, each texel modulated by the quad's colour and blended by its alpha.
Image ComposeQuads(const RecordingDisplay& display) {
  Image frame(display.Width(), display.Height(), 0xFF000000u);
  for (const QuadDraw& q : display.quads) {
    const auto* texture = dynamic_cast<const MemoryTexture*>(q.Texture);
    if (texture == nullptr) continue;
    const Image& src = texture->Pixels();
    for (int32_t sy = q.Source.Top; sy < q.Source.Bottom; ++sy) {
      for (int32_t sx = q.Source.Left; sx < q.Source.Right; ++sx) {
        const int32_t x = static_cast<int32_t>(q.X) + sx - q.Source.Left;
        const int32_t y = static_cast<int32_t>(q.Y) + sy - q.Source.Top;
        if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) continue;
        if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
        uint32_t texel = 0;
        for (int shift = 0; shift < 32; shift += 8)
          texel |= (Channel(src.At(sx, sy), shift) * Channel(q.Color, shift) / 255) << shift;
        const uint32_t a = Channel(texel, 24), dst = frame.At(x, y);
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
          out |= ((Channel(texel, shift) * a + Channel(dst, shift) * (255 - a)) / 255) << shift;
        frame.At(x, y) = out;
      }
    }
  }
  return frame;
}

FontRequest Arial(int32_t points = 8, bool bold = false, bool italic = false) {
  return {"Arial", points, bold, italic};
}

class FontCacheTest : public testing::Test {
 protected:
  FontCache fonts;
  RecordingDisplay display{std::make_unique<NullDisplay>(640, 480)};

  std::vector<PlacedGlyph> Lay(std::string_view text, IntRect rect, uint32_t format,
                               const FontRequest& font = Arial()) {
    return fonts.Layout(display, font, text, rect, format);
  }
};

TEST_F(FontCacheTest, FamiliesResolveToInstalledFacesOrTheDefault) {
  struct Case {
    const char* family;
    const char* face;
    bool fallback;
  } cases[] = {
      {"Arial", "Liberation Sans", false},
      {"arial", "Liberation Sans", false},
      {"Liberation Sans", "Liberation Sans", false},
      {"Times New Roman", "Liberation Serif", false},
      {"Courier New", "Liberation Mono", false},
      {"DejaVu Sans", "DejaVu Sans", false},
      {"No Such Family 123", "Liberation Sans", true},
      {"", "Liberation Sans", true},
  };
  for (const Case& c : cases) {
    const FontMetrics m = fonts.Metrics({c.family, 8, false, false});
    EXPECT_EQ(m.Family, c.face) << c.family;
    EXPECT_EQ(m.Fallback, c.fallback) << c.family;
  }
  // The installed bold and italic faces are used as they are, not made up.
  const FontMetrics bi = fonts.Metrics(Arial(8, true, true));
  EXPECT_EQ(bi.Family, "Liberation Sans");
  EXPECT_FALSE(bi.SyntheticBold);
  EXPECT_FALSE(bi.SyntheticItalic);
}

TEST_F(FontCacheTest, ItalicLeansEvenWhereTheFamilyHasNoItalicFace) {
  // DejaVu Sans comes without an oblique face in the base set: the slant is then made.
  for (const char* family : {"Arial", "DejaVu Sans"}) {
    const GlyphMetrics upright = fonts.Glyph({family, 24, false, false}, U'l');
    const GlyphMetrics italic = fonts.Glyph({family, 24, false, true}, U'l');
    EXPECT_GT(italic.Width, upright.Width + 3) << family;
    EXPECT_EQ(italic.Advance, upright.Advance) << family;
  }
}

TEST_F(FontCacheTest, PointSizesBecomePixelsAt96DpiWithinBounds) {
  const std::pair<int32_t, int32_t> cases[] = {
      {8, 11}, {9, 12}, {10, 13}, {12, 16}, {72, 96}, {0, 1}, {-5, 1}, {288, 384}, {100000, 384}};
  for (auto [points, pixels] : cases) EXPECT_EQ(FontCache::PixelSize(points), pixels) << points;
}

TEST_F(FontCacheTest, LiberationSansMetricsAtEightAndTwelvePoints) {
  // Liberation Sans: 2048 units an em, ascender 1854, descender 434; whole pixels round outwards.
  const FontMetrics m8 = fonts.Metrics(Arial(8));
  EXPECT_EQ(m8.PixelSize, 11);
  EXPECT_EQ(m8.Ascent, 10);   // 9.96
  EXPECT_EQ(m8.Descent, 3);   // 2.33
  EXPECT_EQ(m8.LineHeight, 13);
  const FontMetrics m12 = fonts.Metrics(Arial(12));
  EXPECT_EQ(m12.PixelSize, 16);
  EXPECT_EQ(m12.Ascent, 15);  // 14.48
  EXPECT_EQ(m12.Descent, 4);  // 3.39
  EXPECT_EQ(m12.LineHeight, 19);

  // Hinted advances at 11 pixels (unhinted: A 7.34, W 9.94, a 6.12, i 2.44, space 3.06).
  struct Case {
    char32_t cp;
    int32_t advance, width, height, bearingY;
  } cases[] = {{U'A', 7, 8, 8, 8}, {U'W', 10, 11, 8, 8}, {U'a', 6, 7, 6, 6}, {U'i', 2, 2, 8, 8}};
  for (const Case& c : cases) {
    const GlyphMetrics g = fonts.Glyph(Arial(8), c.cp);
    EXPECT_EQ(g.Advance, c.advance) << static_cast<char>(c.cp);
    EXPECT_EQ(g.Width, c.width) << static_cast<char>(c.cp);
    EXPECT_EQ(g.Height, c.height) << static_cast<char>(c.cp);
    EXPECT_EQ(g.BearingY, c.bearingY) << static_cast<char>(c.cp);
  }
  const GlyphMetrics space = fonts.Glyph(Arial(8), U' ');
  EXPECT_EQ(space.Advance, 3);
  EXPECT_EQ(space.Width, 0);
  // Descenders hang below the baseline.
  const GlyphMetrics g = fonts.Glyph(Arial(8), U'g');
  EXPECT_LT(g.BearingY, g.Height);
}

TEST_F(FontCacheTest, AlignmentPlacesLinesInTheRectangle) {
  const FontMetrics m = fonts.Metrics(Arial(8));
  const GlyphMetrics h = fonts.Glyph(Arial(8), U'H');
  const IntRect rect{100, 50, 300, 150};
  struct Case {
    uint32_t format;
    int32_t penX, top;
  } cases[] = {
      {text_format::Left, 100, 50},
      {text_format::Right, 300 - 2 * h.Advance, 50},
      {text_format::Center | text_format::VCenter, 100 + (200 - 2 * h.Advance) / 2, 50 + (100 - 13) / 2},
  };
  for (const Case& c : cases) {
    const auto placed = Lay("HH", rect, c.format);
    ASSERT_EQ(placed.size(), 2u) << c.format;
    EXPECT_EQ(placed[0].X, c.penX + h.BearingX) << c.format;
    EXPECT_EQ(placed[1].X, c.penX + h.Advance + h.BearingX) << c.format;
    EXPECT_EQ(placed[0].Y, c.top + m.Ascent - h.BearingY) << c.format;
    EXPECT_EQ(placed[0].Source.Right - placed[0].Source.Left, h.Width);
    EXPECT_EQ(placed[0].Source.Bottom - placed[0].Source.Top, h.Height);
  }
}

TEST_F(FontCacheTest, LinesBreakAtEveryLineEnding) {
  const FontMetrics m = fonts.Metrics(Arial(8));
  for (const char* text : {"H\nH", "H\r\nH", "H\rH"}) {
    const auto placed = Lay(text, {0, 0, 200, 200}, text_format::Left);
    ASSERT_EQ(placed.size(), 2u) << text;
    EXPECT_EQ(placed[0].X, placed[1].X) << text;
    EXPECT_EQ(placed[1].Y - placed[0].Y, m.LineHeight) << text;
  }
  // Two lines centred as a block; each line centred on its own.
  const auto placed = Lay("H\nHHH", {0, 0, 200, 100}, text_format::Center | text_format::VCenter);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].Y + m.LineHeight, placed[1].Y);
  EXPECT_GT(placed[0].X, placed[1].X);
  const GlyphMetrics h = fonts.Glyph(Arial(8), U'H');
  EXPECT_EQ(placed[0].Y, (100 - 2 * m.LineHeight) / 2 + m.Ascent - h.BearingY);
}

TEST_F(FontCacheTest, GlyphsAreClippedToTheRectangleAndTheFrame) {
  const GlyphMetrics w = fonts.Glyph(Arial(12), U'W');
  // A rectangle narrower and lower than one glyph keeps only its part of it.
  const auto cut = Lay("W", {20, 20, 24, 25}, text_format::Left, Arial(12));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].X, std::max(20, 20 + w.BearingX));
  EXPECT_LE(cut[0].Source.Right - cut[0].Source.Left + cut[0].X, 24);
  EXPECT_EQ(cut[0].Y, std::max(20, 20 + fonts.Metrics(Arial(12)).Ascent - w.BearingY));
  EXPECT_LE(cut[0].Y + cut[0].Source.Bottom - cut[0].Source.Top, 25);

  // A long line: every piece inside, the last one cut at the right edge.
  const std::string line(100, 'W');
  const IntRect rect{10, 10, 103, 200};
  const auto placed = Lay(line, rect, text_format::Left, Arial(12));
  ASSERT_FALSE(placed.empty());
  for (const PlacedGlyph& p : placed) {
    EXPECT_GE(p.X, rect.Left);
    EXPECT_LE(p.X + p.Source.Right - p.Source.Left, rect.Right);
  }
  EXPECT_EQ(placed.back().X + placed.back().Source.Right - placed.back().Source.Left, rect.Right);
  EXPECT_LT(placed.size(), 12u);

  // Right-aligned text wider than its rectangle runs out of the left edge.
  const auto right = Lay(line, rect, text_format::Right, Arial(12));
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right.front().X, rect.Left);

  // Off the frame nothing is placed; across its edge only the part on it.
  EXPECT_TRUE(Lay("W", {-100, -100, -10, -10}, text_format::Left).empty());
  const auto edge = Lay("WWW", {-8, -8, 100, 100}, text_format::Left, Arial(12));
  ASSERT_FALSE(edge.empty());
  for (const PlacedGlyph& p : edge) {
    EXPECT_GE(p.X, 0);
    EXPECT_GE(p.Y, 0);
  }
  // An empty rectangle, or empty text, places nothing.
  EXPECT_TRUE(Lay("W", {50, 50, 50, 80}, text_format::Left).empty());
  EXPECT_TRUE(Lay("W", {50, 50, 40, 80}, text_format::Left).empty());
  EXPECT_TRUE(Lay("", {0, 0, 100, 100}, text_format::Left).empty());
}

TEST_F(FontCacheTest, DrawsModulateColourOverTheGlyphCoverage) {
  fonts.DrawText(display, Arial(24, true), "I", {10, 10, 100, 100}, text_format::Left, 0xFFFF0000u);
  ASSERT_EQ(display.quads.size(), 1u);
  EXPECT_EQ(display.quads[0].Color, 0xFFFF0000u);
  EXPECT_EQ(display.quads[0].Blend, BlendMode::Normal);
  const Image frame = ComposeQuads(display);
  const auto placed = fonts.Layout(display, Arial(24, true), "I", {10, 10, 100, 100}, text_format::Left);
  ASSERT_EQ(placed.size(), 1u);
  const PlacedGlyph& p = placed[0];
  // The stem of a bold I is solid red in its middle; outside the glyph the frame is untouched.
  const int32_t cx = p.X + (p.Source.Right - p.Source.Left) / 2;
  const int32_t cy = p.Y + (p.Source.Bottom - p.Source.Top) / 2;
  EXPECT_EQ(frame.At(cx, cy), 0xFFFF0000u);
  EXPECT_EQ(frame.At(p.X - 2, cy), 0xFF000000u);
  EXPECT_EQ(frame.At(cx, p.Y + (p.Source.Bottom - p.Source.Top) + 2), 0xFF000000u);
}

TEST_F(FontCacheTest, SecondDrawRendersAndUploadsNothing) {
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  fonts.DrawText(display, Arial(10), text, {0, 0, 640, 40}, text_format::Left, 0xFFFFFFFFu);
  const int64_t rendered = fonts.GlyphsRendered();
  const int32_t created = display.created, updated = display.updated;
  const size_t draws = display.quads.size();
  EXPECT_GT(rendered, 20);
  EXPECT_GE(created, 1);

  fonts.DrawText(display, Arial(10), text, {0, 100, 640, 140}, text_format::Center, 0xFFFFFFFFu);
  EXPECT_EQ(fonts.GlyphsRendered(), rendered);
  EXPECT_EQ(display.created, created);
  EXPECT_EQ(display.updated, updated);
  EXPECT_EQ(display.quads.size(), 2 * draws);

  // Another size or style is another set of glyphs.
  fonts.DrawText(display, Arial(10, false, true), "fox", {0, 0, 640, 40}, text_format::Left, 0xFFFFFFFFu);
  EXPECT_EQ(fonts.GlyphsRendered(), rendered + 3);

  // After a device reset the same pages come back as new textures, with no glyph rendered again.
  fonts.ReleaseTextures();
  fonts.DrawText(display, Arial(10), text, {0, 0, 640, 40}, text_format::Left, 0xFFFFFFFFu);
  EXPECT_EQ(fonts.GlyphsRendered(), rendered + 3);
  EXPECT_GT(display.created, created);
}

TEST_F(FontCacheTest, OnlyVisibleGlyphsAreRendered) {
  // A long text in a small rectangle renders the few glyphs that show, not the rest.
  std::string text;
  for (char32_t c = 0x41; c < 0x41 + 58; ++c) text += static_cast<char>(c);  // A..z and between
  const auto placed = Lay(text, {0, 0, 30, 20}, text_format::Left, Arial(12));
  EXPECT_FALSE(placed.empty());
  EXPECT_LT(fonts.GlyphsRendered(), 10);
  // Lines far below the rectangle cost nothing either.
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "Line " + std::to_string(i) + "\n";
  const int64_t before = fonts.GlyphsRendered();
  Lay(lines, {0, 0, 200, 20}, text_format::Left, Arial(30));
  EXPECT_LT(fonts.GlyphsRendered() - before, 12);
}

TEST_F(FontCacheTest, HugeSizesAndManyGlyphsStayBounded) {
  const FontMetrics huge = fonts.Metrics(Arial(2000000000));
  EXPECT_EQ(huge.PixelSize, 384);
  // Glyphs at the largest size, one per draw, well past the atlas budget: the atlas starts
  // again rather than growing without end.
  for (char32_t c = 0x21; c < 0x21 + 90; ++c) {
    std::string s(1, static_cast<char>(c));
    EXPECT_NO_THROW(Lay(s, {0, 0, 640, 480}, text_format::Left, Arial(288)));
  }
  EXPECT_GT(fonts.GlyphsRendered(), 80);
  EXPECT_LE(fonts.AtlasPages(), 40);
}

TEST_F(FontCacheTest, MalformedTextAndControlCharactersAreHarmless) {
  const std::string bad = std::string("A\xC3") + "\xFF\xE2\x82" + "\tB\x01" + "\xF0\x9F\x98\x80";
  std::vector<PlacedGlyph> placed;
  ASSERT_NO_THROW(placed = Lay(bad, {0, 0, 400, 100}, text_format::Center));
  EXPECT_GE(placed.size(), 2u);  // A and B at least; each bad byte stands as a replacement glyph
  for (const PlacedGlyph& p : placed) EXPECT_NE(p.Texture, nullptr);
}

}  // namespace
}  // namespace kwz::platform
