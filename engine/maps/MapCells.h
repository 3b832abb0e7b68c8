#pragma once
// Reaching the tiles of the engine-wide map: tile positions rounded to columns and rows,
// every reach bounds-checked by the grids (error 9 outside them).
#include <cstdint>

#include <kwz210/Numbers.h>
#include <kwz210/Types.h>
#include "core/CoreState.h"
#include "maps/MapLayer.h"
#include "maps/MapState.h"

namespace kwz::maps {

inline MapState& M() { return MapLayer().Map; }
// The map's camera and draw-area origin, kept with the core where the sprites read it.
inline MapViewRecord& View() { return State().MapView; }

// A tile position rounded to its column or row; one that cannot be a grid index is out of range.
inline int32_t Cell(float position) {
  const double r = RoundHalfEven(position);
  if (!(r >= 0.0 && r <= 2147483647.0)) detail::RaiseIndexOutOfRange();
  return static_cast<int32_t>(r);
}

inline MapTile& TileAt(float xpos, float ypos, int32_t layer) { return M().Tiles(layer, Cell(xpos), Cell(ypos)); }

// Visits the map's own cells (not the spare column and row), row by row.
template <class F>
void ForEachMapCell(const MapState& m, F&& visit) {
  for (int32_t row = 0; row < m.MapHeight; ++row) {
    for (int32_t column = 0; column < m.MapWidth; ++column) visit(column, row);
  }
}

// The texture slot, source cell and size of tile number `tile`; error 9 outside the table.
inline KWZMapTileRect TileImage(int32_t tile) {
  const MapState& m = M();
  const TileSource src = m.TileSrc[tile];
  return KWZMapTileRect{src.Texture, src.SrcX, src.SrcY, m.TileWidth, m.TileHeight};
}

// A tile as the queries read it: its number, or 0 while it waits to be removed.
inline float ReadTile(const MapTile& tile) { return tile.RemovePending ? 0.0f : static_cast<float>(tile.Value); }

}  // namespace kwz::maps
