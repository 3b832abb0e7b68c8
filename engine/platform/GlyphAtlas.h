#pragma once
// Glyph bitmaps packed into pages, each page an image in memory and, once drawn, a
// texture on the display. Glyphs are white with their coverage as alpha, so a draw's
// colour gives them their colour. Pages are filled shelf by shelf; a glyph too large for
// a page gets a page of its own size.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Image.h"

namespace kwz::platform {

struct AtlasSlot {
  int32_t Page = -1;
  int32_t X = 0, Y = 0;
};

class GlyphAtlas {
 public:
  static constexpr int32_t PageSize = 512;
  // Past this many bytes of pages the owner starts again with an empty atlas.
  static constexpr int64_t ByteBudget = int64_t{32} << 20;

  // Copies an 8-bit coverage bitmap in (rows pitch bytes apart; a negative pitch means
  // the rows run bottom to top) and returns where it lies.
  AtlasSlot Add(const uint8_t* coverage, int32_t width, int32_t height, int32_t pitch);

  // Gives every changed page its texture on display.
  void Upload(Display& display);
  // The texture of a page, null before its first upload.
  const GpuTexture* Texture(int32_t page) const;

  bool OverBudget() const { return bytes_ > ByteBudget; }
  int32_t Pages() const { return static_cast<int32_t>(pages_.size()); }
  // Forgets every glyph and page.
  void Clear();
  // Drops the textures; the pages are uploaded again on the next Upload.
  void ReleaseTextures();

 private:
  struct Page {
    Image pixels;
    std::unique_ptr<GpuTexture> texture;
    bool dirty = true;
    int32_t shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  AtlasSlot Place(int32_t width, int32_t height);

  std::vector<Page> pages_;
  int64_t bytes_ = 0;
};

}  // namespace kwz::platform
