#pragma once
// System-font text: faces found by family name through fontconfig and rasterised by
// FreeType at 96 dots per inch. Each glyph is rendered once per face, size and style into
// an atlas page that lives on the display as a texture; a text draw is then one quad per
// visible glyph. Layout follows the rules of the engine's text draws: a rectangle, lines
// broken only where the text breaks them, horizontal and vertical alignment, and
// clipping to the rectangle.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"

namespace kwz::platform {

// The face, size and style a text draw asks for.
struct FontRequest {
  std::string Family = "Arial";
  int32_t Points = 8;
  bool Bold = false;
  bool Italic = false;
};

// Layout flags: the bits the engine keeps as its text format (0 left and top, 2 right,
// 5 centred both ways).
namespace text_format {
inline constexpr uint32_t Left = 0;
inline constexpr uint32_t Center = 1;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t VCenter = 4;
}  // namespace text_format

// A resolved font, in pixels.
struct FontMetrics {
  std::string Family;     // the family of the face actually used
  bool Fallback = false;  // the family asked for is not installed: the default face stands in
  bool SyntheticBold = false, SyntheticItalic = false;  // no such face: the style is made
  int32_t PixelSize = 0;  // the em height
  int32_t Ascent = 0, Descent = 0;
  int32_t LineHeight = 0;  // Ascent + Descent: the distance from one line to the next
};

// One glyph: the pen moves by Advance; the bitmap's top-left corner lies BearingX right of
// the pen and BearingY above the baseline.
struct GlyphMetrics {
  int32_t Advance = 0;
  int32_t BearingX = 0, BearingY = 0;
  int32_t Width = 0, Height = 0;
};

// A visible piece of a glyph: a source rectangle of an atlas texture and where its
// top-left corner lands, already clipped.
struct PlacedGlyph {
  const GpuTexture* Texture = nullptr;
  IntRect Source;
  int32_t X = 0, Y = 0;
};

class FontCache {
 public:
  // The face that stands in for a family that is not installed.
  static constexpr const char* DefaultFamily = "Arial";
  // Point sizes are held within these bounds (a huge size would ask for glyphs larger
  // than any screen, and an atlas page each).
  static constexpr int32_t MinPoints = 1;
  static constexpr int32_t MaxPoints = 288;

  // Loads the font configuration and starts FreeType; throws std::runtime_error when
  // either cannot start.
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The em height in pixels of a point size at 96 dpi, the size held within bounds.
  static int32_t PixelSize(int32_t points);

  FontMetrics Metrics(const FontRequest& font);
  GlyphMetrics Glyph(const FontRequest& font, char32_t codepoint);

  // Lays text out in rect and returns its visible glyph pieces, clipped to rect and to the
  // display's frame. Glyphs not seen before are rasterised and the changed atlas pages
  // uploaded to the display. The pieces point at atlas textures that stay valid until the
  // next call of Layout, DrawText or ReleaseTextures.
  std::vector<PlacedGlyph> Layout(Display& display, const FontRequest& font, std::string_view text,
                                  const IntRect& rect, uint32_t format);
  // Draws laid-out glyphs modulated by an ARGB colour, with ordinary alpha blending.
  static void Draw(Display& display, std::span<const PlacedGlyph> glyphs, uint32_t color);
  // Layout, then Draw.
  void DrawText(Display& display, const FontRequest& font, std::string_view text, const IntRect& rect,
                uint32_t format, uint32_t color);

  // Drops the atlas textures (the device was reset or is going away); the pages are
  // uploaded again when next drawn.
  void ReleaseTextures();

  // Counters for tests and measurements: glyph bitmaps rendered so far, and atlas pages.
  int64_t GlyphsRendered() const;
  int32_t AtlasPages() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwz::platform
