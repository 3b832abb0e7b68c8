// Drawing the map: the window of tiles in view, with or without their effects.
#include <algorithm>
#include <cmath>

#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "maps/MapCells.h"
#include "maps/MapFollow.h"
#include "maps/TileEffects.h"

namespace kwz {

namespace {

using maps::M;
using maps::View;

// The window of tiles in view from map pixel (cx, cy): its first column and row and the
// screen pixel of that tile's top-left corner. It spans one column and one row more than
// the draw area, so partly shown tiles at the right and bottom are drawn too.
struct Window {
  int64_t FirstColumn = 0, FirstRow = 0;
  int64_t StartX = 0, StartY = 0;
};

// A camera coordinate floored to a whole pixel; one far off the map (or not a number)
// is held where its window still lies wholly off the grids.
int64_t WholePixel(double v) {
  constexpr double kFar = 4.0e12;
  if (!(v > -kFar)) return static_cast<int64_t>(-kFar);
  if (v > kFar) return static_cast<int64_t>(kFar);
  return static_cast<int64_t>(std::floor(v));
}

Window WindowAt(double x, double y) {
  const MapState& m = M();
  Window w;
  if (!m.MapInitialized) return w;  // no tile size yet; nothing is drawn
  const int64_t cx = WholePixel(x), cy = WholePixel(y);
  w.FirstColumn = static_cast<int64_t>(cx / m.TileWidth);
  w.FirstRow = static_cast<int64_t>(cy / m.TileHeight);
  const MapViewRecord& v = View();
  w.StartX = v.ScreenX - cx % m.TileWidth;
  w.StartY = v.ScreenY - cy % m.TileHeight;
  return w;
}

// Visits each cell of the window that lies in the grids, rows outer, with the screen
// pixel of its top-left corner; cells beyond the grids are skipped.
template <class F>
void ForEachInWindow(const Window& w, F&& visit) {
  const MapState& m = M();
  if (!m.MapInitialized || m.TilesDownToDraw < 0 || m.TilesAcrossToDraw < 0) return;
  const int64_t firstRow = std::max<int64_t>(w.FirstRow, 0);
  const int64_t lastRow = std::min<int64_t>(w.FirstRow + int64_t{m.TilesDownToDraw}, m.MapHeight);
  const int64_t firstColumn = std::max<int64_t>(w.FirstColumn, 0);
  const int64_t lastColumn = std::min<int64_t>(w.FirstColumn + int64_t{m.TilesAcrossToDraw}, m.MapWidth);
  for (int64_t row = firstRow; row <= lastRow; ++row) {
    const int64_t y = w.StartY + m.TileHeight * (row - w.FirstRow);
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
      visit(static_cast<int32_t>(column), static_cast<int32_t>(row), w.StartX + m.TileWidth * (column - w.FirstColumn),
            y);
    }
  }
}

// The source cell of tile number value.
draw::SpriteArgs SourceOf(int32_t value, int32_t& slot) {
  const MapState& m = M();
  const TileSource src = m.TileSrc[value];
  slot = src.Texture;
  draw::SpriteArgs a;
  a.Left = src.SrcX;
  a.Top = src.SrcY;
  a.Right = src.SrcX + m.TileWidth;
  a.Bottom = src.SrcY + m.TileHeight;
  return a;
}

// A tile drawn with its scale, rotation, alpha and shake, centred on (centreX, centreY).
void DrawWithEffects(MapTile& tile, double centreX, double centreY, const char* source) {
  const MapState& m = M();
  int32_t slot = 0;
  draw::SpriteArgs a = SourceOf(tile.Value, slot);
  const double halfW = m.TileWidth / 2, halfH = m.TileHeight / 2;
  a.ScaleX = a.ScaleY = tile.Scaled;
  a.CenterX = static_cast<float>(halfW * tile.Scaled);
  a.CenterY = static_cast<float>(halfH * tile.Scaled);
  a.Angle = draw::TableRadians(tile.Rotate);
  a.X = draw::Floor(centreX - halfW * tile.Scaled);
  a.Y = draw::Floor(centreY - halfH * tile.Scaled);
  if (tile.IsShaking) {
    float dx = 0, dy = 0;
    tiles::Shake(tile, dx, dy);
    a.X += dx;
    a.Y += dy;
  }
  a.Color = draw::PackColor(tile.Alpha, 255, 255, 255);
  draw::DrawSprite(slot, a, source);
}

// A tile drawn unscaled and unrotated with its top-left corner at (x, y).
void DrawPlain(int32_t value, int64_t x, int64_t y, uint32_t color, const char* source) {
  const MapState& m = M();
  int32_t slot = 0;
  draw::SpriteArgs a = SourceOf(value, slot);
  a.CenterX = static_cast<float>(m.TileWidth / 2.0);
  a.CenterY = static_cast<float>(m.TileHeight / 2.0);
  a.X = static_cast<float>(x);
  a.Y = static_cast<float>(y);
  a.Color = color;
  draw::DrawSprite(slot, a, source);
}

uint32_t RoundedColor(float alpha, float rgb) {
  return draw::PackColor(RoundHalfEven(alpha), RoundHalfEven(rgb), RoundHalfEven(rgb), RoundHalfEven(rgb));
}

}  // namespace

void Map::Render(int32_t Layer) {
  maps::FollowCameraSprite(*this);
  draw::UseBlend(false);
  MapState& m = M();
  const Window w = WindowAt(View().X, View().Y);
  const int32_t halfW = m.TileWidth / 2, halfH = m.TileHeight / 2;
  ForEachInWindow(w, [&](int32_t column, int32_t row, int64_t x, int64_t y) {
    MapTile& tile = m.Tiles(Layer, column, row);
    if (tile.Value == 0) return;
    const double centreX = static_cast<double>(x + halfW), centreY = static_cast<double>(y + halfH);
    if (!tiles::StepEffects(tile, static_cast<float>(centreX), static_cast<float>(centreY))) return;
    if (tile.Value == 0) return;  // an animation ran down to the empty tile
    DrawWithEffects(tile, centreX, centreY, "Map.Render");
  });
}

void Map::RenderAll(int32_t Layer) {
  MapState& m = M();
  if (m.MapInitialized) {
    // Every tile steps, aiming from where it stands relative to this frame's camera
    // (taken before the camera follows).
    const MapViewRecord& v = View();
    const int64_t cx = WholePixel(v.X), cy = WholePixel(v.Y);
    const int32_t halfW = m.TileWidth / 2, halfH = m.TileHeight / 2;
    maps::ForEachMapCell(m, [&](int32_t column, int32_t row) {
      MapTile& tile = m.Tiles(Layer, column, row);
      if (tile.Value == 0) return;
      const int64_t x = v.ScreenX + int64_t{m.TileWidth} * column - cx + halfW;
      const int64_t y = v.ScreenY + int64_t{m.TileHeight} * row - cy + halfH;
      tiles::StepEffects(tile, static_cast<float>(x), static_cast<float>(y));
    });
  }
  maps::FollowCameraSprite(*this);
  draw::UseBlend(false);
  const Window w = WindowAt(View().X, View().Y);
  const int32_t halfW = m.TileWidth / 2, halfH = m.TileHeight / 2;
  ForEachInWindow(w, [&](int32_t column, int32_t row, int64_t x, int64_t y) {
    MapTile& tile = m.Tiles(Layer, column, row);
    if (tile.Value == 0) return;
    DrawWithEffects(tile, static_cast<double>(x + halfW), static_cast<double>(y + halfH), "Map.RenderAll");
  });
}

void Map::RenderFast(int32_t Layer) {
  maps::FollowCameraSprite(*this);
  draw::UseBlend(false);
  MapState& m = M();
  ForEachInWindow(WindowAt(View().X, View().Y), [&](int32_t column, int32_t row, int64_t x, int64_t y) {
    const MapTile& tile = m.Tiles(Layer, column, row);
    if (tile.Value == 0) return;
    DrawPlain(tile.Value, x, y, draw::PackColor(tile.Alpha, 255, 255, 255), "Map.RenderFast");
  });
}

void Map::RenderFastFrom(float Xpos, float Ypos, float MapAlpha, float MapRGB, int32_t Layer) {
  draw::UseBlend(false);
  MapState& m = M();
  const uint32_t color = RoundedColor(MapAlpha, MapRGB);
  ForEachInWindow(WindowAt(Xpos, Ypos), [&](int32_t column, int32_t row, int64_t x, int64_t y) {
    const MapTile& tile = m.Tiles(Layer, column, row);
    if (tile.Value == 0) return;
    DrawPlain(tile.Value, x, y, color, "Map.RenderFastFrom");
  });
}

void Map::RenderFastFromBuffer(int32_t Index, float Xpos, float Ypos, float MapAlpha, float MapRGB) {
  draw::UseBlend(false);
  MapState& m = M();
  const uint32_t color = RoundedColor(MapAlpha, MapRGB);
  ForEachInWindow(WindowAt(Xpos, Ypos), [&](int32_t column, int32_t row, int64_t x, int64_t y) {
    const int32_t value = m.Buffer(Index, column, row);
    if (value == 0) return;
    DrawPlain(value, x, y, color, "Map.RenderFastFromBuffer");
  });
}

}  // namespace kwz
