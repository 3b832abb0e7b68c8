/*
 * Draws pictures made of whole textures laid out in a grid, from entries that BackDrop objects
 * share through the map layer. Configure fills an entry's look and layout but leaves its X and Y
 * alone, so position is set separately. Render turns an entry into one transform per cell and
 * steps through the texture slots as it goes. The colour setters change the stored channels and
 * then repack Color, which is the value Render draws with.
 */
#include <kwz210/BackDrop.h>

#include <cmath>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "maps/MapLayer.h"

namespace kwz {

namespace {

BackDropEntry& B(int32_t index) { return MapLayer().Backgrounds.BackDrops[index]; }

void Recolor(BackDropEntry& e) { e.Color = draw::PackColor(e.Alpha, e.R, e.G, e.B); }

}  // namespace

void BackDrop::Configure(int32_t Index, int32_t Texture, int32_t across, int32_t Down, float Alpha, float R, float G,
                         float B, float XScale, float YScale, float XSkew, bool OriginTopLeft, bool Blend,
                         int32_t AddAmount) {
  if (Index < 1 || Index > kBackDropCount) return;
  // The lookup comes before the first write to the entry, so an error raised here leaves the entry
  // as it was.
  const platform::GpuTexture& texture = draw::SlotTexture(Texture, "BackDrop.Configure");
  BackDropEntry& e = MapLayer().Backgrounds.BackDrops[Index];
  e.TextureWidth = texture.Width();
  e.TextureHeight = texture.Height();
  e.Texture = Texture;
  // The last column and row are inclusive: 4 across is stored as 3, and 0 becomes -1, which makes
  // Render's loop draw nothing.
  e.LastColumn = across - 1;
  e.LastRow = Down - 1;
  e.Alpha = Alpha;
  e.R = R;
  e.G = G;
  e.B = B;
  Recolor(e);
  e.XSkew = XSkew;
  e.XScaled = XScale;
  e.YScaled = YScale;
  e.AddAmount = AddAmount;
  e.OriginTopLeft = OriginTopLeft;
  e.Blend = Blend;
  e.Width = static_cast<int32_t>(int64_t{e.TextureWidth} * across);
  e.Height = static_cast<int32_t>(int64_t{Down} * e.TextureHeight);
}

void BackDrop::Render(int32_t Index) {
  const BackDropEntry& e = B(Index);
  draw::UseBlend(e.Blend);
  double sx = 0, sy = 0;
  if (e.OriginTopLeft) {
    sx = std::floor(static_cast<double>(e.X));
    sy = std::floor(static_cast<double>(e.Y));
  } else {
    // X and Y are the centre here, so half the scaled width and half the total slant are taken
    // off. With X 400, Width 512, Height 256, XScaled 1 and XSkew 0.5, sx is 144 - 64 = 80.
    sx = std::floor(e.X - static_cast<double>(e.XScaled) * e.Width / 2) - std::floor(static_cast<double>(e.XSkew) * e.Height / 2);
    sy = std::floor(e.Y - static_cast<double>(e.YScaled) * e.Height / 2);
  }
  // Cell steps are whole pixels: a 64-pixel texture at scale 1.3 advances by 83, not 83.2.
  const double cx = std::floor(static_cast<double>(e.XScaled) * e.TextureWidth);
  const double cy = std::floor(static_cast<double>(e.TextureHeight) * e.YScaled);
  // Each row starts one cell width's slant further right; for square cells the rows join.
  const double k = std::floor(static_cast<double>(e.TextureWidth) * e.XSkew);
  // This matrix is shared core state; the elements not written here keep whatever they held.
  auto& m = State().SpriteTransform;
  m[0] = e.XScaled;
  m[1] = 0;
  m[4] = e.XSkew;
  m[5] = e.YScaled;
  // Slots advance row by row: starting at 5 with AddAmount 1 and 3 across, the rows use 5, 6, 7
  // and then 8, 9, 10. The 64-bit counter leaves room for sums past a Long.
  int64_t t = e.Texture;
  for (int32_t r = 0; r <= e.LastRow; ++r) {
    for (int32_t c = 0; c <= e.LastColumn; ++c) {
      m[12] = static_cast<float>(cx * c + k * r + sx);
      m[13] = static_cast<float>(cy * r + sy);
      // A slot number beyond any Long is out of range like any other bad slot.
      const int32_t slot = (t >= INT32_MIN && t <= INT32_MAX) ? static_cast<int32_t>(t) : 0;
      draw::DrawTransform(slot, 0, 0, e.TextureWidth, e.TextureHeight, m, e.Color, "BackDrop.Render");
      t += e.AddAmount;
    }
  }
}

void BackDrop::SetRGB(int32_t Index, float R, float G, float B) {
  // The parameter B hides the helper of the same name, hence the namespace.
  BackDropEntry& e = kwz::B(Index);
  e.R = R;
  e.G = G;
  e.B = B;
  Recolor(e);
}

KWZRGB BackDrop::GetRGB(int32_t Index) {
  const BackDropEntry& e = B(Index);
  return KWZRGB{e.R, e.G, e.B};
}

float BackDrop::Alpha(int32_t Index) { return B(Index).Alpha; }
void BackDrop::Alpha(int32_t Index, float value) {
  BackDropEntry& e = B(Index);
  e.Alpha = value;
  Recolor(e);
}
bool BackDrop::Blend(int32_t Index) { return B(Index).Blend; }
void BackDrop::Blend(int32_t Index, bool value) { B(Index).Blend = value; }
float BackDrop::X(int32_t Index) { return B(Index).X; }
void BackDrop::X(int32_t Index, float value) { B(Index).X = value; }
float BackDrop::Y(int32_t Index) { return B(Index).Y; }
void BackDrop::Y(int32_t Index, float value) { B(Index).Y = value; }
void BackDrop::SetXY(int32_t Index, float Xpos, float Ypos) {
  BackDropEntry& e = B(Index);
  e.X = Xpos;
  e.Y = Ypos;
}
float BackDrop::XScaled(int32_t Index) { return B(Index).XScaled; }
void BackDrop::XScaled(int32_t Index, float value) { B(Index).XScaled = value < 0 ? 0 : value; }
float BackDrop::YScaled(int32_t Index) { return B(Index).YScaled; }
void BackDrop::YScaled(int32_t Index, float value) { B(Index).YScaled = value < 0 ? 0 : value; }
float BackDrop::XSkew(int32_t Index) { return B(Index).XSkew; }
void BackDrop::XSkew(int32_t Index, float value) { B(Index).XSkew = value; }
int32_t BackDrop::Width(int32_t Index) { return B(Index).Width; }
int32_t BackDrop::Height(int32_t Index) { return B(Index).Height; }

}  // namespace kwz
