/*
 * Loads bitmap fonts into the engine state's table and draws, copies or measures text with them.
 * Init reads a font file into one FontRecord and stores only the index of the texture, which it
 * does not load. ForEachGlyph then turns a text into source rectangles, and rendering, copying and
 * width measuring share that walk, so they skip the same characters. Init has to fill a font's
 * record before the other calls give useful results.
 */
#include <kwz210/Font.h>

#include <charconv>
#include <vector>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/AnsiText.h"
#include "core/CoreState.h"
#include "core/FieldReader.h"
#include "core/Log.h"
#include "core/TextureDraw.h"
#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

// Character slots 1..224 hold the codes 32..255.
constexpr int32_t kLastSlot = 255 - 31;

// Far beyond any texture, and far enough from the Long's limits that a rectangle's right
// and bottom edges (left plus width, top plus height) never overflow.
constexpr int32_t kMaxFontValue = 1 << 24;

// Raises instead of clamping. Two values at the limit add up to 33554432, well within an int32_t.
int32_t Bounded(int32_t value) {
  if (value < -kMaxFontValue || value > kMaxFontValue)
    Raise(err::InvalidProcedureCall, "Font.Init", "Font value out of range: " + std::to_string(value));
  return value;
}

// Fonts are numbered from 1 and the number is used directly as the table position.
FontRecord& FontAt(int32_t index) {
  if (index < 1 || index > 16) Raise(err::SubscriptOutOfRange, "Font");
  return State().FontTable[static_cast<size_t>(index)];
}

// The next value of a font file as a Long (a number with a fraction rounds).
int32_t ReadLong(FieldReader& in) {
  const auto field = in.Text();
  if (!field) Raise(err::InputPastEndOfFile, "Font.Init");
  double value = 0;
  const char* first = field->data();
  const char* last = first + field->size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || ptr != last)
    Raise(err::TypeMismatch, "Font.Init", "Not a number in the font file: \"" + *field + "\"");
  return CLng(value);
}

// The character slot of a code, or 0 when the code has none.
int32_t SlotOf(char code) {
  // The cast matters where char is signed: code 233 would be negative and lose its slot, while as
  // a byte it gives slot 202.
  const int32_t c = static_cast<uint8_t>(code);
  return c >= 32 ? c - 31 : 0;
}

// The source rectangle of each character of a text that has a slot, in order.
struct Glyph {
  int32_t Left, Top, Right, Bottom, Width;
};

template <class Fn>
void ForEachGlyph(const FontRecord& font, const std::string& text, Fn&& fn) {
  // A character without a slot is passed over and takes no width. For "A", code 65, k is 34: X
  // comes from entry 34, Y from 290 and the width from 546.
  const auto& v = font.Values;
  const int32_t height = v[FontRecord::HeightAt];
  for (const char code : ToAnsiCodes(text)) {
    const int32_t k = SlotOf(code);
    if (k == 0) continue;
    Glyph g;
    g.Width = v[static_cast<size_t>(FontRecord::WidthBase + k)];
    g.Left = v[static_cast<size_t>(FontRecord::XBase + k)];
    g.Top = v[static_cast<size_t>(FontRecord::YBase + k)];
    g.Right = g.Left + g.Width;
    g.Bottom = g.Top + height;
    fn(g);
  }
}

// The caller sets scale, color and Y in its copy of a; the rectangle and X are replaced for each
// glyph. Spacing is scaled along with the width: width 10, spacing 2 and scale 1.5 move x by 18.
void DrawGlyphs(const FontRecord& font, const std::string& text, draw::SpriteArgs a, float x, double advanceScale,
                float spacing, const char* source) {
  ForEachGlyph(font, text, [&](const Glyph& g) {
    a.Left = g.Left;
    a.Top = g.Top;
    a.Right = g.Right;
    a.Bottom = g.Bottom;
    a.X = x;
    draw::DrawSprite(font.Values[FontRecord::TextureAt], a, source);
    x = static_cast<float>(x + (g.Width + double{spacing}) * advanceScale);
  });
}

}  // namespace

// A bad Index gives false here, where the other methods raise an error. Values go straight into
// the live record as they are read, and slots past the file's last character keep what they held.
bool Font::Init(int32_t Index, const std::string& FileNameOnly, int32_t TextureIndex, float XOffset, float YOffset) {
  CoreState& s = State();
  if (Index < 1 || Index > 16) {
    WriteLog("Index passed to Font.Init not between 1-16.");
    return false;
  }
  const std::string path = s.MediaPath + FileNameOnly;
  // Leaves before the record is touched and without an error block.
  if (!platform::FileHasData(path)) return false;
  auto& v = s.FontTable[static_cast<size_t>(Index)].Values;
  v[FontRecord::TextureAt] = TextureIndex;
  try {
    FieldReader in(path);
    if (!in.Ok()) Raise(err::PathFileAccessError, "Font.Init");
    int32_t height = ReadLong(in);
    // A leading 0 marks a file whose rows each give their own Y after their character count; the
    // real height then follows the 0. Otherwise rows are stacked by height: with height 20 the
    // third row starts at 40.
    const bool perRow = height == 0;
    if (perRow) height = ReadLong(in);
    if (height < 0 || height > platform::MaxImageSide)
      Raise(err::InvalidProcedureCall, "Font.Init", "Character height out of range: " + std::to_string(height));
    v[FontRecord::HeightAt] = height;
    const int32_t rows = ReadLong(in);
    if (rows < 0 || rows > kLastSlot)
      Raise(err::SubscriptOutOfRange, "Font.Init", "The font file has more rows than the table holds");
    int32_t slot = 0;
    for (int32_t r = 1; r <= rows; ++r) {
      const int32_t count = ReadLong(in);
      // Compares with the slots still free, so no sum can overflow: after 200 characters a row may
      // bring at most 24.
      if (count < 0 || count > kLastSlot - slot)
        Raise(err::SubscriptOutOfRange, "Font.Init",
              "The font file has more characters than the table holds (codes 32 to 255)");
      const int32_t rowY = perRow ? ReadLong(in) : static_cast<int32_t>(int64_t{r - 1} * height);
      for (int32_t c = 0; c < count; ++c) {
        const int32_t x = ReadLong(in);
        const int32_t w = Bounded(ReadLong(in));
        // Raised before use, so the first character lands in slot 1, the space (code 32).
        ++slot;
        // x has not been range-checked yet, so the offset is added in double, where the sum cannot
        // overflow, and the rounded result is bounded.
        v[static_cast<size_t>(FontRecord::XBase + slot)] = Bounded(CLng(x + double{XOffset}));
        v[static_cast<size_t>(FontRecord::YBase + slot)] = Bounded(CLng(rowY + double{YOffset}));
        v[static_cast<size_t>(FontRecord::WidthBase + slot)] = w;
      }
    }
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Font.Init", {"File not found or file error.", "Path=" + s.MediaPath, "Filename=" + FileNameOnly},
                    e);
    return false;
  }
}

// Scaled multiplies both axis scales: 2 with an XScaled of 1.5 draws and advances at 3. The packed
// color stays in color_ after the call.
void Font::Render(int32_t Index, const std::string& Text, float Xpos, float Ypos, float Spacing, float Alpha,
                  float Red, float Green, float Blue, float Scaled, bool Blend, float XScaled, float YScaled) {
  const FontRecord& font = FontAt(Index);
  color_ = draw::PackColor(Alpha, Red, Green, Blue);
  draw::UseBlend(Blend);
  draw::SpriteArgs a;
  a.ScaleX = Scaled * XScaled;
  a.ScaleY = Scaled * YScaled;
  a.Color = color_;
  a.Y = Ypos;
  DrawGlyphs(font, Text, a, Xpos, a.ScaleX, Spacing, "Font.Render");
}

// Draws unscaled with the state's white and blending switched off, and leaves color_ as it was.
void Font::RenderFast(int32_t Index, const std::string& Text, float Xpos, float Ypos, float Spacing) {
  const FontRecord& font = FontAt(Index);
  draw::UseBlend(false);
  draw::SpriteArgs a;
  a.Color = static_cast<uint32_t>(State().WhiteColor);
  a.Y = Ypos;
  DrawGlyphs(font, Text, a, Xpos, 1.0, Spacing, "Font.RenderFast");
}

void Font::RenderToTexture(int32_t TextureIndex, int32_t Index, const std::string& Text, float Xpos, float Ypos,
                           float Spacing, float Alpha, float Red, float Green, float Blue, float Scaled, bool Blend,
                           float XScaled, float YScaled) {
  // Called only for its check, so a bad font index raises before DrawIntoSlot begins.
  FontAt(Index);
  draw::DrawIntoSlot(
      TextureIndex,
      [&] { Render(Index, Text, Xpos, Ypos, Spacing, Alpha, Red, Green, Blue, Scaled, Blend, XScaled, YScaled); },
      "Font.RenderToTexture");
}

void Font::CopyToTexture(int32_t TextureIndex, int32_t Index, const std::string& Text, float Xpos, float Ypos,
                         float Spacing) {
  const FontRecord& font = FontAt(Index);
  std::vector<draw::PixelCopy> copies;
  float x = Xpos;
  ForEachGlyph(font, Text, [&](const Glyph& g) {
    // Only the copied position is rounded; x keeps its fraction, so a spacing of 0.5 adds up
    // across glyphs instead of being lost at each one.
    copies.push_back({g.Left, g.Top, g.Right, g.Bottom, CLng(x), CLng(Ypos)});
    x = static_cast<float>(x + g.Width + double{Spacing});
  });
  if (copies.empty()) return;
  draw::CopyPixels(font.Values[FontRecord::TextureAt], TextureIndex, copies, "Font.CopyToTexture");
}

KWZFontCharRect Font::GetCharRect(int32_t Index, int32_t CharAscii) {
  const auto& v = FontAt(Index).Values;
  int32_t k = CharAscii - 31;
  if (k < 0) k = 0;
  // Each part of the record has 256 entries, so a k of 256 would read the first Y as an X. Codes
  // below 32 all end at slot 0, which Init never writes.
  if (k > 255) Raise(err::SubscriptOutOfRange, "Font.GetCharRect");
  KWZFontCharRect r;
  r.Texture = v[FontRecord::TextureAt];
  r.SrcX = v[static_cast<size_t>(FontRecord::XBase + k)];
  r.SrcY = v[static_cast<size_t>(FontRecord::YBase + k)];
  r.Width = v[static_cast<size_t>(FontRecord::WidthBase + k)];
  r.Height = v[FontRecord::HeightAt];
  return r;
}

// Adds the same advance as DrawGlyphs, so the spacing after the last glyph counts too: two glyphs
// of width 10 with spacing 2 at scale 1.5 give 36.
float Font::GetStringWidth(int32_t Index, const std::string& Text, float Spacing, float Scaled, float XScaled) {
  const double sx = Scaled * XScaled;
  float width = 0;
  ForEachGlyph(FontAt(Index), Text,
               [&](const Glyph& g) { width = static_cast<float>(width + (g.Width + double{Spacing}) * sx); });
  return width;
}

float Font::GetHeight(int32_t Index, float Scaled, float YScaled) {
  return static_cast<float>(double{Scaled} * YScaled * FontAt(Index).Values[FontRecord::HeightAt]);
}

// The height is that of one line whatever the text holds; line breaks have no slot and add
// nothing.
KWZFontStringSize Font::GetStringSize(int32_t Index, const std::string& Text, float Spacing, float Scaled,
                                      float XScaled, float YScaled) {
  KWZFontStringSize size;
  size.Width = GetStringWidth(Index, Text, Spacing, Scaled, XScaled);
  size.Height = GetHeight(Index, Scaled, YScaled);
  return size;
}

}  // namespace kwz
