#pragma once
// What every textured drawer shares (texture drawing, Bob, bitmap fonts, texture effects):
// checked access to the slots and the display, the rotation table lookup, colour packing,
// and the one sprite draw that fills the drawing scratch of the engine state.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "platform/Display.h"

namespace kwz::draw {

// The default colour key and the colour of a Create'd slot: opaque magenta.
inline constexpr int32_t DefaultColorKey = -65281;

// The slot of a texture index; an index outside 1..MaxTextures raises error 9.
TextureSlot& Slot(int32_t index, const char* source);
// The texture of a slot; an empty slot raises error 91.
const platform::GpuTexture& SlotTexture(int32_t index, const char* source);
// The display; none raises error 91.
platform::Display& CurrentDisplay(const char* source);

// The radians of whole degree Int(degrees) from RadianTable. Whole degrees 0..720 read
// the table directly; any other value wraps into 0..359 instead of reading outside it.
inline float TableRadians(double degrees) {
  const auto& table = State().RadianTable;
  const double whole = std::floor(degrees);
  if (whole >= 0.0 && whole <= 720.0) return table[static_cast<size_t>(whole)];
  if (!std::isfinite(whole)) return table[0];
  double wrapped = std::fmod(whole, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  return table[static_cast<size_t>(wrapped)];
}

// One colour part: Int of the value, held to 0..255 so that an overshoot never wraps
// round to its opposite (alpha 256 stays opaque instead of turning invisible).
inline int32_t ColorPart(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int32_t>(v);
}

inline uint32_t PackColor(double a, double r, double g, double b) {
  return static_cast<uint32_t>(ARGB(ColorPart(a), ColorPart(r), ColorPart(g), ColorPart(b)));
}

// One colour part given as 0..255 and packed as a fraction of full: held to 0..1, then
// to the nearest byte (full and zero give 255 and 0).
inline int32_t UnitColorPart(double v) {
  const double unit = v / 255.0;
  if (!(unit > 0.0)) return 0;
  if (unit >= 1.0) return 255;
  return static_cast<int32_t>(unit * 255.0 + 0.5);
}

// The colour of drawn vertices: each part divided by 255 and packed as a fraction.
inline uint32_t PackUnitColor(double a, double r, double g, double b) {
  return static_cast<uint32_t>(ARGB(UnitColorPart(a), UnitColorPart(r), UnitColorPart(g), UnitColorPart(b)));
}

// Int(pos - CLng(extent) \ 2): the top-left of a quad centred on pos.
inline float CentredPos(double pos, double extent) {
  return static_cast<float>(std::floor(pos - static_cast<double>(CLng(extent) / 2)));
}

inline float Floor(double v) { return static_cast<float>(std::floor(v)); }

// Sets the blend left in force for later draws and returns it for this one.
inline platform::BlendMode UseBlend(bool additive) {
  State().AdditiveBlend = additive;
  return additive ? platform::BlendMode::Additive : platform::BlendMode::Normal;
}

// The drawing scratch of the engine state, filled before each draw.
struct SpriteArgs {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  float ScaleX = 1, ScaleY = 1;
  float CenterX = 0, CenterY = 0;
  float Angle = 0;
  float X = 0, Y = 0;
  uint32_t Color = 0xFFFFFFFF;
};

// The translation of a quad: its floored top-left corner, or its centre on (x, y).
inline void Place(SpriteArgs& a, bool originTopLeft, double x, double y, double extentX, double extentY) {
  if (originTopLeft) {
    a.X = Floor(x);
    a.Y = Floor(y);
  } else {
    a.X = CentredPos(x, extentX);
    a.Y = CentredPos(y, extentY);
  }
}

// The cell (column, row) of a sheet whose w x h cells lie on a grid from (srcX, srcY)
// with a one-pixel gap between neighbours.
inline void GridCell(SpriteArgs& a, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t column, int32_t row) {
  a.Left = static_cast<int32_t>(srcX + int64_t{w + 1} * column);
  a.Top = static_cast<int32_t>(srcY + int64_t{h + 1} * row);
  a.Right = a.Left + w;
  a.Bottom = a.Top + h;
}

// The scales and rotation centre of a w x h cell drawn at the axis scales (sx, sy),
// mirrored or flipped where the sign is -1: a mirrored or flipped cell turns about the
// same point as the plain one.
inline void CellTransform(SpriteArgs& a, int32_t w, int32_t h, double sx, double sy, int mirror, int flip) {
  double cx = (w / 2) * sx, cy = (h / 2) * sy;
  if (mirror == -1) cx -= sx * w;
  if (flip == -1) cy -= sy * h;
  a.ScaleX = static_cast<float>(sx * mirror);
  a.ScaleY = static_cast<float>(sy * flip);
  a.CenterX = static_cast<float>(cx);
  a.CenterY = static_cast<float>(cy);
}

// Once placed, a mirrored or flipped cell is moved back by its size so that it covers
// the same pixels as the plain one.
inline void CoverPlainCell(SpriteArgs& a, int32_t w, int32_t h, double sx, double sy, int mirror, int flip) {
  if (mirror == -1) a.X += Floor(sx * w);
  if (flip == -1) a.Y += Floor(sy * h);
}

// One sprite draw of a slot's texture with the blend in force.
void DrawSprite(int32_t slot, const SpriteArgs& args, const char* source);

// The source rectangle (x, y, w, h) of a slot's texture through the 2D part of a 4 x 4
// transform (entries 0, 1, 4, 5 and the translation 12, 13), with the blend in force.
void DrawTransform(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, const std::array<float, 16>& m,
                   uint32_t color, const char* source);

// Runs draws into slot dst over its present pixels (on a draw target of the renderer),
// then keeps the result as the slot's pixels and texture. The draws go back to the frame
// and the blend is left normal however it ends.
void DrawIntoSlot(int32_t dst, const std::function<void()>& draws, const char* source);

// A rectangle of a source slot and the point of the destination slot it is copied to.
struct PixelCopy {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t X = 0, Y = 0;
};

// Copies rectangles of one slot's pixels unchanged into another (or the same) slot, then
// updates its texture once. Every rectangle must lie inside both pictures; otherwise
// nothing is copied and error 5 is raised.
void CopyPixels(int32_t src, int32_t dst, std::span<const PixelCopy> copies, const char* source);

}  // namespace kwz::draw
