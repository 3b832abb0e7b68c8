#include "maps/MapOverlay.h"

#include <cmath>
#include <cstdint>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "maps/MapLayer.h"

namespace kwz::maps {

namespace {

// The tile value under a screen point on a layer: 0 while the tile is being removed,
// -1 outside the map's view.
int32_t GetMapTileAtPoint(float x, float y, int32_t layer) {
  const MapState& m = MapLayer().Map;
  const MapViewRecord& v = State().MapView;
  const float left = static_cast<float>(v.ScreenX);
  const float top = static_cast<float>(v.ScreenY);
  const float right = left + static_cast<float>(m.TilesAcrossToDraw) * static_cast<float>(m.TileWidth);
  const float bottom = top + static_cast<float>(m.TilesDownToDraw) * static_cast<float>(m.TileHeight);
  if (x < left || x > right || y < top || y > bottom || m.TileWidth <= 0 || m.TileHeight <= 0) return -1;
  const auto column = static_cast<int32_t>(std::floor((std::floor(v.X) + x - left) / m.TileWidth));
  const auto row = static_cast<int32_t>(std::floor((y - top + std::floor(v.Y)) / m.TileHeight));
  try {
    const MapTile& tile = m.Tiles(layer, column, row);
    return tile.RemovePending ? 0 : tile.Value;
  } catch (const Error&) {
    return -1;  // the view reaches past the map's last column or row
  }
}

}  // namespace

std::string OverlayText(float x, float y) {
  if (!MapLayer().Map.MapInitialized) return {};
  const MapViewRecord& v = State().MapView;
  return " Map= " + FormatNumber(std::floor(v.X)) + "/" + FormatNumber(std::floor(v.Y)) +
         " Tile= " + std::to_string(GetMapTileAtPoint(x, y, 1));
}

}  // namespace kwz::maps
