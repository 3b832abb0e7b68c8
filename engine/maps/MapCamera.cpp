// The map camera: placed or moved, kept on the map, and following a sprite.
#include <cmath>

#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "maps/MapCells.h"
#include "maps/MapFollow.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

using maps::M;

KWZRect Map::SetXY(float Xpos, float Ypos) {
  const MapState& m = M();
  MapViewRecord& v = State().MapView;
  KWZRect hit;
  v.X = Xpos;
  v.Y = Ypos;
  double xi = std::floor(v.X), yi = std::floor(v.Y);
  if (yi < 0 || v.Y < 0) {
    yi = 0;
    v.Y = 0;
    hit.Top = 1.0f;
  }
  if (xi < 0 || v.X < 0) {
    xi = 0;
    v.X = 0;
    hit.Left = 1.0f;
  }
  const int64_t viewW = int64_t{m.TileWidth} * m.TilesAcrossToDraw;
  const int64_t viewH = int64_t{m.TileHeight} * m.TilesDownToDraw;
  if (xi + static_cast<double>(viewW) > m.PixelWidth) {
    v.X = static_cast<float>(m.PixelWidth - viewW);
    hit.Right = 1.0f;
  }
  if (yi + static_cast<double>(viewH) > m.PixelHeight) {
    v.Y = static_cast<float>(m.PixelHeight - viewH);
    hit.Bottom = 1.0f;
  }
  return hit;
}

KWZRect Map::MoveBy(float XDir, float YDir, bool WithDelta) {
  const MapState& m = M();
  MapViewRecord& v = State().MapView;
  KWZRect hit;
  if (WithDelta) {
    XDir *= State().Delta;
    YDir *= State().Delta;
  }
  v.X += XDir;
  v.Y += YDir;
  // Every edge is judged from the position the move reached.
  const double xi = std::floor(v.X), yi = std::floor(v.Y);
  const int64_t viewW = int64_t{m.TileWidth} * m.TilesAcrossToDraw;
  const int64_t viewH = int64_t{m.TileHeight} * m.TilesDownToDraw;
  if (yi < 0 || v.Y < 0) {
    v.Y = 0;
    hit.Top = 1.0f;
  }
  if (static_cast<double>(viewW) + xi > m.PixelWidth) {
    v.X = static_cast<float>(m.PixelWidth - viewW);
    hit.Right = 1.0f;
  }
  if (yi + static_cast<double>(viewH) > m.PixelHeight) {
    v.Y = static_cast<float>(m.PixelHeight - viewH);
    hit.Bottom = 1.0f;
  }
  if (xi < 0 || v.X < 0) {
    v.X = 0;
    hit.Left = 1.0f;
  }
  return hit;
}

namespace maps {

// Centres the camera on the followed sprite (its position, or the centre of its scaled
// cell when it is placed by its top-left corner), kept on the map.
void FollowCameraSprite(Map& map) {
  const MapState& m = M();
  if (m.CameraSprite <= 0) return;
  const double hw = std::floor(m.TileWidth * static_cast<double>(m.TilesAcrossToDraw) / 2);
  const double hh = std::floor(m.TileHeight * static_cast<double>(m.TilesDownToDraw) / 2);
  const SpriteRecord& s = SpriteLayer().SpriteTable[m.CameraSprite];
  if (!s.OriginTopLeft) {
    map.SetXY(static_cast<float>(s.X - hw), static_cast<float>(s.Y - hh));
    return;
  }
  const double cx = std::floor(static_cast<double>(s.X)) + std::floor(s.Width * static_cast<double>(s.XScaled) * s.Scaled / 2) - hw;
  const double cy = std::floor(static_cast<double>(s.Y)) + std::floor(s.Height * static_cast<double>(s.YScaled) * s.Scaled / 2) - hh;
  map.SetXY(static_cast<float>(cx), static_cast<float>(cy));
}

}  // namespace maps

}  // namespace kwz
