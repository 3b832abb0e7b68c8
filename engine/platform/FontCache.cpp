/*
 * Turns text into clipped pieces of atlas textures and draws them as quads. A request first
 * resolves to a sized face, found once per family and style and opened once per pixel size. Layout
 * then splits the text into lines, walks a pen along each, measures the glyphs and renders those
 * that can show. The atlas is uploaded after that, and textures are filled in last. Faces, glyph
 * entries, atlas slots and the bound display are shared state, so whatever empties the atlas must
 * also make the glyph entries forget their bitmaps.
 */
#include "platform/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "platform/AsciiCase.h"
#include "platform/FontFinder.h"
#include "platform/GlyphAtlas.h"
#include "platform/Utf8.h"

namespace kwz::platform {

namespace {

constexpr int32_t kDpi = 96;
// Past this many face, size and style combinations the cache starts again.
constexpr size_t kMaxFaces = 64;

// Halves towards minus infinity, where plain division goes towards zero: -3 gives -2, not -1. Text
// larger than its rectangle leaves a negative space to halve, and it is thus rounded the same way
// as a positive one.
int64_t FloorDiv2(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct GlyphEntry {
  GlyphMetrics Metrics;
  bool HasBitmap = false;  // rendered (an empty bitmap, as a space's, counts)
  AtlasSlot Slot;
};

// One face at one pixel size and style, with the glyphs met so far.
struct SizedFace {
  std::unique_ptr<FT_FaceRec_, FaceDeleter> Face;
  FoundFace Found;
  FontMetrics Metrics;
  std::unordered_map<char32_t, GlyphEntry> Glyphs;
};

struct Line {
  size_t Begin = 0, End = 0;
};

}  // namespace

// Member order matters: Faces is declared after Library and so destroyed before it.
// FT_Done_FreeType frees the faces still open, and FT_Done_Face on them afterwards would touch
// freed memory.
struct FontCache::Impl {
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> Library;
  FontFinder Finder;
  // Lower-cased family, bold, italic.
  using FindKey = std::tuple<std::string, bool, bool>;
  std::map<FindKey, FoundFace> Found;
  // Lower-cased family, pixel size, bold, italic.
  using FaceKey = std::tuple<std::string, int32_t, bool, bool>;
  std::map<FaceKey, std::unique_ptr<SizedFace>> Faces;
  // The last request and its face, so that a run of draws in one font looks nothing up.
  FontRequest LastRequest;
  // Borrowed from Faces. The unique_ptr keeps the address steady while the map grows, but the
  // pointer must be nulled before Faces is cleared.
  SizedFace* LastFace = nullptr;

  GlyphAtlas Atlas;
  const Display* BoundDisplay = nullptr;
  int64_t Rendered = 0;

  std::vector<Line> Lines;          // scratch of Layout
  std::vector<int32_t> PlacedPages;  // scratch of Layout: the page of each placed glyph

  Impl() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType cannot start");
    Library.reset(lib);
  }

  // Results, fallbacks included, stay for the life of the cache. When the finder throws, nothing
  // is stored and the next request asks again.
  const FoundFace& Find(const FontRequest& request) {
    FindKey key{AsciiLower(request.Family), request.Bold, request.Italic};
    auto it = Found.find(key);
    if (it == Found.end())
      it = Found.emplace(key, Finder.Find(request.Family, request.Bold, request.Italic, DefaultFamily)).first;
    return it->second;
  }

  // Every glyph bitmap goes: the faces keep their advances, the atlas starts empty.
  void ForgetBitmaps() {
    Atlas.Clear();
    for (auto& [key, face] : Faces) {
      // Advances stay true without a bitmap. Clearing the flag sends the next draw back through
      // Glyph before the old Slot is read.
      for (auto& [cp, glyph] : face->Glyphs) glyph.HasBitmap = false;
    }
  }

  // The key holds the pixel size, not the points, so sizes that clamp alike share a face: 288 and
  // 300 points both give 384 pixels. The reference lasts until a later call empties Faces.
  SizedFace& FaceFor(const FontRequest& request) {
    if (LastFace && request.Points == LastRequest.Points && request.Bold == LastRequest.Bold &&
        request.Italic == LastRequest.Italic && request.Family == LastRequest.Family)
      return *LastFace;
    const int32_t px = PixelSize(request.Points);
    FaceKey key{AsciiLower(request.Family), px, request.Bold, request.Italic};
    auto it = Faces.find(key);
    if (it == Faces.end()) {
      if (Faces.size() >= kMaxFaces) {
        // Nulled first because Open below may throw, which would leave the pointer aimed at a
        // destroyed face. The atlas goes too, since the entries that knew its slots die with the
        // faces.
        LastFace = nullptr;
        Faces.clear();
        Atlas.Clear();
      }
      it = Faces.emplace(key, Open(Find(request), px)).first;
    }
    LastRequest = request;
    LastFace = it->second.get();
    return *LastFace;
  }

  std::unique_ptr<SizedFace> Open(const FoundFace& found, int32_t px) {
    FT_Face raw = nullptr;
    if (FT_New_Face(Library.get(), found.File.c_str(), found.Index, &raw) != 0)
      throw std::runtime_error("FreeType cannot open the font file " + found.File);
    auto sized = std::make_unique<SizedFace>();
    // Owned at once, so that the throw below still closes the face.
    sized->Face.reset(raw);
    sized->Found = found;
    if (FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(px)) != 0)
      throw std::runtime_error("FreeType cannot size the font " + found.Family);
    FontMetrics& m = sized->Metrics;
    m.Family = found.Family;
    m.Fallback = found.Fallback;
    m.SyntheticBold = found.SyntheticBold;
    m.SyntheticItalic = found.SyntheticItalic;
    m.PixelSize = px;
    // Whole pixels, rounded outwards, so that every line keeps its accents and descenders.
    m.Ascent = static_cast<int32_t>((raw->size->metrics.ascender + 63) >> 6);
    // FreeType gives 1/64 pixels and a descender that is negative below the baseline: -200 becomes
    // (200 + 63) >> 6 = 4 pixels.
    m.Descent = static_cast<int32_t>((-raw->size->metrics.descender + 63) >> 6);
    m.LineHeight = m.Ascent + m.Descent;
    return sized;
  }

  // Loads a glyph into the face's slot with the face's made-up style applied.
  FT_GlyphSlot Load(SizedFace& face, char32_t cp) {
    FT_Face f = face.Face.get();
    // A character the font lacks gives index 0, the font's missing-glyph shape, and is laid out
    // like any other.
    const FT_UInt index = FT_Get_Char_Index(f, cp);
    // Embedded bitmaps are kept out because slanting needs an outline. The style is applied before
    // the caller reads the slot, so the advance includes the widening of made-up bold. The next
    // load on this face overwrites the slot.
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return nullptr;
    if (face.Found.SyntheticItalic) FT_GlyphSlot_Oblique(f->glyph);
    if (face.Found.SyntheticBold) FT_GlyphSlot_Embolden(f->glyph);
    return f->glyph;
  }

  // The glyph's metrics; with bitmap, also its bitmap in the atlas.
  GlyphEntry& Glyph(SizedFace& face, char32_t cp, bool bitmap) {
    // Works in two stages: a first call may store the advance alone, and a later one with bitmap
    // loads the glyph again to render it. References to entries survive growth of the map, which
    // Layout relies on.
    auto [it, added] = face.Glyphs.try_emplace(cp);
    GlyphEntry& entry = it->second;
    if (!added && (entry.HasBitmap || !bitmap)) return entry;
    FT_GlyphSlot slot = Load(face, cp);
    if (!slot) {
      entry.HasBitmap = true;  // nothing to draw, and nothing to try again
      return entry;
    }
    // Rounded to the nearest pixel: 424 units, or 6.625 pixels, become (424 + 32) >> 6 = 7.
    entry.Metrics.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    if (!bitmap) return entry;
    // Set before rendering, so that a glyph that cannot be rendered is not tried again at every
    // draw.
    entry.HasBitmap = true;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
      return entry;
    ++Rendered;
    const FT_Bitmap& bmp = slot->bitmap;
    entry.Metrics.BearingX = slot->bitmap_left;
    entry.Metrics.BearingY = slot->bitmap_top;
    entry.Metrics.Width = static_cast<int32_t>(bmp.width);
    entry.Metrics.Height = static_cast<int32_t>(bmp.rows);
    // The pitch goes along because a bitmap row may take more bytes than its width.
    entry.Slot = Atlas.Add(bmp.buffer, entry.Metrics.Width, entry.Metrics.Height, bmp.pitch);
    return entry;
  }

  // Splits text at CR LF, LF and CR.
  void SplitLines(std::string_view text) {
    Lines.clear();
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') continue;
      Lines.push_back({begin, i});
      // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb" gives the
      // ranges 0 to 1 and 3 to 4.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      begin = i + 1;
    }
    // Runs even after a final break, so "a\n" counts as two lines when the text is centred
    // vertically.
    Lines.push_back({begin, text.size()});
  }

  // Measures with advances alone, so nothing is rendered for it. It must skip the same control
  // characters as the pen loop in Layout, or right-aligned and centred lines would end in the
  // wrong place.
  int64_t LineWidth(SizedFace& face, std::string_view line) {
    int64_t width = 0;
    for (size_t i = 0; i < line.size();) {
      const char32_t cp = NextCodePoint(line, i);
      if (cp >= 0x20) width += Glyph(face, cp, false).Metrics.Advance;
    }
    return width;
  }
};

FontCache::FontCache() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FontCache::~FontCache() = default;

int32_t FontCache::PixelSize(int32_t points) {
  const int32_t p = std::clamp(points, MinPoints, MaxPoints);
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, and 10
  // points give 13.
  return (p * kDpi + 36) / 72;
}

FontMetrics FontCache::Metrics(const FontRequest& font) { return impl_->FaceFor(font).Metrics; }

GlyphMetrics FontCache::Glyph(const FontRequest& font, char32_t codepoint) {
  // Asks for the bitmap although only metrics are returned: bearings and size are known only after
  // rendering.
  return impl_->Glyph(impl_->FaceFor(font), codepoint, true).Metrics;
}

std::vector<PlacedGlyph> FontCache::Layout(Display& display, const FontRequest& font, std::string_view text,
                                           const IntRect& rect, uint32_t format) {
  std::vector<PlacedGlyph> placed;
  if (text.empty()) return placed;
  Impl& im = *impl_;
  // Textures belong to one display, so those made for another are dropped before any piece can
  // point at them.
  if (im.BoundDisplay != &display) {
    im.Atlas.ReleaseTextures();
    im.BoundDisplay = &display;
  }
  // Must come before the first glyph is placed: emptying the atlas later would invalidate slots
  // already copied into placed.
  if (im.Atlas.OverBudget()) im.ForgetBitmaps();
  SizedFace& face = im.FaceFor(font);
  const FontMetrics& m = face.Metrics;

  // Only what lies in the rectangle and on the frame is drawn, or even rendered.
  const int64_t clipLeft = std::max<int64_t>(rect.Left, 0);
  const int64_t clipTop = std::max<int64_t>(rect.Top, 0);
  const int64_t clipRight = std::min<int64_t>(rect.Right, display.Width());
  const int64_t clipBottom = std::min<int64_t>(rect.Bottom, display.Height());
  if (clipLeft >= clipRight || clipTop >= clipBottom) return placed;

  im.SplitLines(text);
  const int64_t lineHeight = m.LineHeight;
  const int64_t total = lineHeight * static_cast<int64_t>(im.Lines.size());
  int64_t top = rect.Top;
  // With a height of 10 and 13 pixels of text, the first line starts 2 pixels above the rectangle.
  if (format & text_format::VCenter)
    top = rect.Top + FloorDiv2(int64_t{rect.Bottom} - rect.Top - total);
  // A glyph may reach beyond its line box (accents, slanted strokes) by up to an em.
  const int64_t margin = m.PixelSize;

  im.PlacedPages.clear();
  for (size_t n = 0; n < im.Lines.size(); ++n) {
    const int64_t lineTop = top + lineHeight * static_cast<int64_t>(n);
    if (lineTop + lineHeight + margin <= clipTop || lineTop - margin >= clipBottom) continue;
    const std::string_view line = text.substr(im.Lines[n].Begin, im.Lines[n].End - im.Lines[n].Begin);
    int64_t pen = rect.Left;
    // Right wins when both bits are set. Left-aligned lines skip the measuring pass.
    if (format & (text_format::Right | text_format::Center)) {
      const int64_t width = im.LineWidth(face, line);
      pen = (format & text_format::Right) ? rect.Right - width
                                          : rect.Left + FloorDiv2(int64_t{rect.Right} - rect.Left - width);
    }
    const int64_t baseline = lineTop + m.Ascent;
    // Stops once even an overhanging glyph would start past the right edge, so the tail of a long
    // line costs nothing.
    for (size_t i = 0; i < line.size() && pen - margin < clipRight;) {
      const char32_t cp = NextCodePoint(line, i);
      if (cp < 0x20) continue;  // control characters take no room
      const GlyphEntry* g = &im.Glyph(face, cp, false);
      const int32_t advance = g->Metrics.Advance;
      // Glyphs wholly left of the clip only move the pen and are not rendered.
      if (pen + advance + margin > clipLeft) {
        if (!g->HasBitmap) g = &im.Glyph(face, cp, true);
        const int64_t x0 = pen + g->Metrics.BearingX, y0 = baseline - g->Metrics.BearingY;
        const int64_t left = std::max(x0, clipLeft), right = std::min(x0 + g->Metrics.Width, clipRight);
        const int64_t up = std::max(y0, clipTop), down = std::min(y0 + g->Metrics.Height, clipBottom);
        if (g->Slot.Page >= 0 && left < right && up < down) {
          PlacedGlyph p;
          // The source shrinks by what the clip cuts off: a glyph 8 wide at x0 = -3 with its slot
          // at 40 takes source columns 43 to 48 and lands at 0.
          p.Source.Left = g->Slot.X + static_cast<int32_t>(left - x0);
          p.Source.Top = g->Slot.Y + static_cast<int32_t>(up - y0);
          p.Source.Right = g->Slot.X + static_cast<int32_t>(right - x0);
          p.Source.Bottom = g->Slot.Y + static_cast<int32_t>(down - y0);
          p.X = static_cast<int32_t>(left);
          p.Y = static_cast<int32_t>(up);
          placed.push_back(p);
          // Kept in step with placed, index for index, because the texture is looked up only after
          // the upload.
          im.PlacedPages.push_back(g->Slot.Page);
        }
      }
      pen += advance;
    }
  }
  // Follows the last Glyph call, so that bitmaps added above are uploaded before their textures
  // are handed out.
  im.Atlas.Upload(display);
  for (size_t k = 0; k < placed.size(); ++k) placed[k].Texture = im.Atlas.Texture(im.PlacedPages[k]);
  return placed;
}

void FontCache::Draw(Display& display, std::span<const PlacedGlyph> glyphs, uint32_t color) {
  QuadDraw q;
  q.Color = color;
  q.Blend = BlendMode::Normal;
  for (const PlacedGlyph& g : glyphs) {
    if (!g.Texture) continue;
    q.Texture = g.Texture;
    q.Source = g.Source;
    q.X = static_cast<float>(g.X);
    q.Y = static_cast<float>(g.Y);
    display.Draw(q);
  }
}

void FontCache::DrawText(Display& display, const FontRequest& font, std::string_view text, const IntRect& rect,
                         uint32_t format, uint32_t color) {
  const std::vector<PlacedGlyph> glyphs = Layout(display, font, text, rect, format);
  Draw(display, glyphs, color);
}

// Glyph entries keep their slots and flags, so nothing has to be rasterised again.
void FontCache::ReleaseTextures() { impl_->Atlas.ReleaseTextures(); }

// A glyph rendered again after the atlas was emptied counts again.
int64_t FontCache::GlyphsRendered() const { return impl_->Rendered; }

int32_t FontCache::AtlasPages() const { return impl_->Atlas.Pages(); }

}  // namespace kwz::platform
