/*
 * Fills rectangles on screen with a repeated tile that scrolls. Configure builds an entry in the
 * map layer's table, and Render advances its scroll position and draws each cell of the grid,
 * clipped to the rectangle. The scroll position stays in the entry between calls, so every Render
 * moves the pattern on from where the last one left it.
 */
#include <kwz210/Tiler.h>

#include <cmath>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "maps/MapLayer.h"

namespace kwz {

namespace {

TilerEntry& T(int32_t index) { return MapLayer().Backgrounds.Tilers[index]; }

// Render reads the packed Color alone, so this must follow every change to Alpha, Red, Green or
// Blue.
void Recolor(TilerEntry& e) { e.Color = draw::PackColor(e.Alpha, e.Red, e.Green, e.Blue); }

// Keeps the grid origin within one tile before the rectangle's corner: a step past
// either end jumps exactly one tile.
float Wrapped(float scroll, float dest, int32_t size) {
  // With dest 100 and size 32 the origin stays within 68..100: 101 becomes 68, and 67 becomes 100.
  if (scroll < dest - static_cast<float>(size)) return dest;
  if (scroll > dest) return dest - static_cast<float>(size);
  return scroll;
}

// One axis of a cell clipped to the rectangle: where it is drawn and the part of the
// tile (from src) that shows.
struct Span {
  int64_t Pos = 0;
  int64_t SrcStart = 0, SrcEnd = 0;
};

Span Clip(int64_t pos, int32_t size, int32_t src, int32_t low, int32_t high) {
  // SrcEnd is exclusive. With size 32, src 0 and bounds 100..300, a cell at 90 is drawn at 100
  // from source 10..32, and one at 282 shows 0..18. A cell at 310 ends up with SrcEnd -10, below
  // SrcStart, which tells Render to skip it.
  Span s{pos, src, int64_t{src} + size};
  const int64_t end = pos + size;
  if (pos < low) {
    s.SrcStart += low - pos;
    s.Pos = low;
  }
  if (end > high) s.SrcEnd -= end - high;
  return s;
}

}  // namespace

void Tiler::Configure(int32_t Index, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                      float DestX, float DestY, int32_t DestWidth, int32_t DestHeight, float AlphaValue,
                      bool BlendState, float RedValue, float GreenValue, float BlueValue) {
  TilerEntry e;
  e.Texture = Texture;
  e.SrcX = SrcX;
  e.SrcY = SrcY;
  e.Width = Width;
  e.Height = Height;
  // The grid starts at the rectangle's corner, so configuring an entry again also resets its
  // scroll.
  e.DestX = e.ScrollX = DestX;
  e.DestY = e.ScrollY = DestY;
  e.DestWidth = DestWidth;
  e.DestHeight = DestHeight;
  e.DestLeft = CLng(DestX);
  e.DestTop = CLng(DestY);
  e.DestRight = CLng(static_cast<double>(DestX) + DestWidth);
  e.DestBottom = CLng(static_cast<double>(DestY) + DestHeight);
  e.Alpha = AlphaValue;
  e.Blend = BlendState;
  e.Red = RedValue;
  e.Green = GreenValue;
  e.Blue = BlueValue;
  Recolor(e);
  T(Index) = e;
}

void Tiler::Render(int32_t Index, float XDir, float YDir, bool WithDelta) {
  TilerEntry& e = T(Index);
  draw::UseBlend(e.Blend);
  // With the delta the direction is a speed over time; without it, pixels per call.
  if (WithDelta) {
    XDir *= State().Delta;
    YDir *= State().Delta;
  }
  e.ScrollX = Wrapped(e.ScrollX + XDir, e.DestX, e.Width);
  e.ScrollY = Wrapped(e.ScrollY + YDir, e.DestY, e.Height);
  // The loops include the upper limit, so height 100 with tiles of 32 gives rows 0 to 4. All five
  // are needed: with the origin a full tile early, four would end at 96.
  const int64_t rows = IDiv(e.DestHeight, e.Height) + int64_t{1};
  const int64_t columns = IDiv(e.DestWidth, e.Width) + int64_t{1};
  // All cells are placed from one whole-pixel origin, so neighbours stay exactly a tile apart.
  const int64_t originX = IntL(e.ScrollX), originY = IntL(e.ScrollY);
  for (int64_t r = 0; r <= rows; ++r) {
    const Span row = Clip(originY + int64_t{e.Height} * r, e.Height, e.SrcY, e.DestTop, e.DestBottom);
    if (row.SrcEnd - row.SrcStart <= 0) continue;
    for (int64_t c = 0; c <= columns; ++c) {
      const Span column = Clip(originX + int64_t{e.Width} * c, e.Width, e.SrcX, e.DestLeft, e.DestRight);
      if (column.SrcEnd - column.SrcStart <= 0) continue;
      draw::SpriteArgs a;
      a.Left = static_cast<int32_t>(column.SrcStart);
      a.Top = static_cast<int32_t>(row.SrcStart);
      a.Right = static_cast<int32_t>(column.SrcEnd);
      a.Bottom = static_cast<int32_t>(row.SrcEnd);
      a.X = static_cast<float>(column.Pos);
      a.Y = static_cast<float>(row.Pos);
      a.Color = e.Color;
      draw::DrawSprite(e.Texture, a, "Tiler.Render");
    }
  }
}

bool Tiler::Blend(int32_t Index) { return T(Index).Blend; }
void Tiler::Blend(int32_t Index, bool value) { T(Index).Blend = value; }
float Tiler::Alpha(int32_t Index) { return T(Index).Alpha; }
void Tiler::Alpha(int32_t Index, float value) {
  TilerEntry& e = T(Index);
  e.Alpha = value;
  Recolor(e);
}

void Tiler::SetRGB(int32_t Index, float RedValue, float GreenValue, float BlueValue) {
  TilerEntry& e = T(Index);
  e.Red = RedValue;
  e.Green = GreenValue;
  e.Blue = BlueValue;
  Recolor(e);
}

// Returns the values as they were set, not unpacked from Color.
KWZRGB Tiler::GetRGB(int32_t Index) {
  const TilerEntry& e = T(Index);
  return KWZRGB{e.Red, e.Green, e.Blue};
}

}  // namespace kwz
