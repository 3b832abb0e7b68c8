/*
 * Draws slot textures and changes slot pictures, raising failed checks under the caller's source
 * name. A slot keeps its picture twice, as CPU pixels and as a texture; DrawIntoSlot and
 * CopyPixels change the pixels and then update the texture from them, so that the two agree.
 * DrawSprite and DrawTransform read the blend from the engine state, so it must be set before the
 * call.
 */
#include "core/TextureDraw.h"

#include <cstring>

#include <kwz210/Error.h>

namespace kwz::draw {

TextureSlot& Slot(int32_t index, const char* source) {
  CoreState& s = State();
  if (index < 1 || index > s.MaxTextures || static_cast<size_t>(index) >= s.TextureSlots.size())
    Raise(err::SubscriptOutOfRange, source);
  return s.TextureSlots[static_cast<size_t>(index)];
}

const platform::GpuTexture& SlotTexture(int32_t index, const char* source) {
  const TextureSlot& slot = Slot(index, source);
  if (!slot.texture) Raise(err::ObjectNotSet, source);
  return *slot.texture;
}

platform::Display& CurrentDisplay(const char* source) {
  const auto& display = State().Display;
  if (!display) Raise(err::ObjectNotSet, source);
  return *display;
}

void DrawSprite(int32_t slot, const SpriteArgs& a, const char* source) {
  // One look-up of the engine state for the whole draw: this runs for every quad.
  CoreState& s = State();
  // The same checks as in Slot and SlotTexture, written out here so that the state is fetched only
  // once.
  if (slot < 1 || slot > s.MaxTextures || static_cast<size_t>(slot) >= s.TextureSlots.size())
    Raise(err::SubscriptOutOfRange, source);
  const platform::GpuTexture* texture = s.TextureSlots[static_cast<size_t>(slot)].texture.get();
  if (!texture || !s.Display) Raise(err::ObjectNotSet, source);
  platform::Display& display = *s.Display;
  platform::QuadDraw q;
  q.Texture = texture;
  q.Source = {a.Left, a.Top, a.Right, a.Bottom};
  q.ScaleX = a.ScaleX;
  q.ScaleY = a.ScaleY;
  q.CenterX = a.CenterX;
  q.CenterY = a.CenterY;
  q.Angle = a.Angle;
  q.X = a.X;
  q.Y = a.Y;
  q.Color = a.Color;
  q.Blend = s.AdditiveBlend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  display.Draw(q);
}

void DrawTransform(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, const std::array<float, 16>& m,
                   uint32_t color, const char* source) {
  CoreState& s = State();
  const platform::GpuTexture& texture = SlotTexture(index, source);
  platform::Display& display = CurrentDisplay(source);
  platform::AffineDraw d;
  d.Texture = &texture;
  // The source is stored as edges: x 10 and w 32 become 10 and 42.
  d.Source = {x, y, x + w, y + h};
  d.M11 = m[0];
  d.M12 = m[1];
  d.M21 = m[4];
  d.M22 = m[5];
  d.Dx = m[12];
  d.Dy = m[13];
  d.Color = color;
  d.Blend = s.AdditiveBlend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  display.Draw(d);
}

namespace {
// Puts the draw target back on the frame however the drawing into a slot ends.
struct TargetRestore {
  platform::Display& display;
  ~TargetRestore() {
    display.SetRenderTarget(nullptr);
    State().AdditiveBlend = false;
  }
};
}  // namespace

void DrawIntoSlot(int32_t dst, const std::function<void()>& draws, const char* source) {
  TextureSlot& slot = Slot(dst, source);
  if (!slot.texture || !slot.pixels) Raise(err::ObjectNotSet, source);
  platform::Display& display = CurrentDisplay(source);
  const int32_t w = slot.pixels->Width(), h = slot.pixels->Height();
  // Drawing goes to a separate target that starts from the slot's pixels, so draws may use the
  // slot's own texture as a source, and a throw on the way leaves the slot's picture unreplaced.
  std::unique_ptr<platform::GpuTexture> target = display.CreateTargetTexture(w, h);
  if (!target) Raise(err::InvalidProcedureCall, source, "The renderer could not make a draw target");
  display.UpdateTexture(*target, *slot.pixels);
  platform::Image result;
  {
    display.SetRenderTarget(target.get());
    // Made after the target is set, so that its destructor undoes it at the closing brace, before
    // the result is checked.
    TargetRestore restore{display};
    State().AdditiveBlend = false;
    // The slot is used again after this call, so draws must not empty it or resize the slot table.
    draws();
    result = display.ReadPixels(target.get());
  }
  // A failed read is caught here, before the slot's pixels are overwritten.
  if (result.Width() != w || result.Height() != h)
    Raise(err::InvalidProcedureCall, source, "The renderer could not read the draw target");
  *slot.pixels = std::move(result);
  // The texture object is updated, not replaced, so handles given out earlier show the new
  // picture.
  display.UpdateTexture(*slot.texture, *slot.pixels);
}

void CopyPixels(int32_t src, int32_t dst, std::span<const PixelCopy> copies, const char* source) {
  const TextureSlot& from = Slot(src, source);
  TextureSlot& to = Slot(dst, source);
  if (!from.pixels || !to.pixels || !to.texture) Raise(err::ObjectNotSet, source);
  // The whole of every rectangle must lie inside both pictures, as a surface copy demands.
  for (const PixelCopy& c : copies) {
    // Taken in 64 bits, since Right 2147483647 less Left -1 does not fit in 32. Right and Bottom
    // are exclusive, so a picture 256 pixels wide allows Right 256, and an empty rectangle inside
    // the pictures passes and copies nothing.
    const int64_t w = int64_t{c.Right} - c.Left, h = int64_t{c.Bottom} - c.Top;
    if (c.Left < 0 || c.Top < 0 || w < 0 || h < 0 || c.Right > from.pixels->Width() ||
        c.Bottom > from.pixels->Height() || c.X < 0 || c.Y < 0 || c.X + w > to.pixels->Width() ||
        c.Y + h > to.pixels->Height())
      Raise(err::InvalidProcedureCall, source, "The rectangle lies outside the texture");
  }
  // Copies within one slot read from the pixels as they were before.
  const platform::Image snapshot = src == dst ? *from.pixels : platform::Image();
  // Only a copy within one slot pays for the snapshot; there, later rectangles do not see what
  // earlier ones wrote.
  const platform::Image& in = src == dst ? snapshot : *from.pixels;
  platform::Image& out = *to.pixels;
  for (const PixelCopy& c : copies) {
    const size_t w = static_cast<size_t>(c.Right - c.Left);
    for (int32_t y = 0; y < c.Bottom - c.Top; ++y)
      std::memcpy(out.Row(c.Y + y) + c.X, in.Row(c.Top + y) + c.Left, w * 4);
  }
  CurrentDisplay(source).UpdateTexture(*to.texture, out);
}

}  // namespace kwz::draw
