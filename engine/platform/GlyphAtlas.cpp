/*
 * Packs glyph coverage into page images in memory and sends them to the display later. Add asks
 * Place for a spot, writes the pixels and marks the page dirty; Upload then creates or refreshes
 * the textures of dirty pages. Only the last page is tried for room, so space left on earlier ones
 * stays empty.
 */
#include "platform/GlyphAtlas.h"

#include <algorithm>

namespace kwz::platform {

namespace {
// A clear pixel between glyphs keeps one glyph's edge out of its neighbour when a draw
// is filtered.
constexpr int32_t kGap = 1;
}  // namespace

AtlasSlot GlyphAtlas::Place(int32_t width, int32_t height) {
  const int32_t w = width + kGap, h = height + kGap;
  if (w > PageSize || h > PageSize) {
    Page& own = pages_.emplace_back();
    own.pixels = Image(w, h);
    // Marked full on both axes: a glyph 511 wide and 599 high gets a page 512 by 600, which passes
    // the width test below, and its shelf at 600 then turns the next glyph away.
    own.shelfX = own.pixels.Width();
    own.shelfY = own.pixels.Height();
    bytes_ += int64_t{w} * h * 4;
    return {static_cast<int32_t>(pages_.size()) - 1, 0, 0};
  }
  // The last page of the usual size that still has room, else a new one.
  if (!pages_.empty()) {
    Page& page = pages_.back();
    if (page.pixels.Width() == PageSize) {
      if (page.shelfX + w > PageSize) {
        // The next shelf starts below the tallest glyph of this one, its gap included.
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
      }
      if (page.shelfY + h <= PageSize) {
        AtlasSlot slot{static_cast<int32_t>(pages_.size()) - 1, page.shelfX, page.shelfY};
        page.shelfX += w;
        page.shelfHeight = std::max(page.shelfHeight, h);
        return slot;
      }
    }
  }
  Page& page = pages_.emplace_back();
  page.pixels = Image(PageSize, PageSize);
  bytes_ += int64_t{PageSize} * PageSize * 4;
  page.shelfX = w;
  page.shelfHeight = h;
  return {static_cast<int32_t>(pages_.size()) - 1, 0, 0};
}

AtlasSlot GlyphAtlas::Add(const uint8_t* coverage, int32_t width, int32_t height, int32_t pitch) {
  if (width <= 0 || height <= 0 || coverage == nullptr) return {};
  const AtlasSlot slot = Place(width, height);
  Page& page = pages_[static_cast<size_t>(slot.Page)];
  // With a negative pitch the top row lies last in memory: 3 rows at pitch -8 start 16 bytes in
  // and step back to 0.
  const uint8_t* row = pitch >= 0 ? coverage : coverage + static_cast<ptrdiff_t>(height - 1) * -pitch;
  for (int32_t y = 0; y < height; ++y, row += pitch) {
    uint32_t* out = page.pixels.Row(slot.Y + y) + slot.X;
    for (int32_t x = 0; x < width; ++x) out[x] = (static_cast<uint32_t>(row[x]) << 24) | 0x00FFFFFFu;
  }
  page.dirty = true;
  return slot;
}

void GlyphAtlas::Upload(Display& display) {
  for (Page& page : pages_) {
    if (!page.dirty) continue;
    if (page.texture)
      display.UpdateTexture(*page.texture, page.pixels);
    else
      page.texture = display.CreateTexture(page.pixels);
    page.dirty = false;
  }
}

const GpuTexture* GlyphAtlas::Texture(int32_t page) const {
  if (page < 0 || page >= Pages()) return nullptr;
  return pages_[static_cast<size_t>(page)].texture.get();
}

void GlyphAtlas::Clear() {
  pages_.clear();
  bytes_ = 0;
}

void GlyphAtlas::ReleaseTextures() {
  for (Page& page : pages_) {
    page.texture.reset();
    // Without the mark Upload would skip the page and its texture would stay null.
    page.dirty = true;
  }
}

}  // namespace kwz::platform
