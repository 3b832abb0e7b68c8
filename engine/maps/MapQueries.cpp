// Map queries by tile, map pixel, screen pixel, mouse and sprite; placing tiles; and the
// may-move tests of boxes and sprites against ranges of tile numbers.
#include <cmath>

#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "maps/MapCells.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

using maps::M;
using maps::ReadTile;
using maps::View;

const SpriteRecord& SpriteAt(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }
SpriteRecord& SpriteRef(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// The tile under a map pixel, or null when the pixel lies off the map.
MapTile* TileUnderPixel(double px, double py, int32_t layer) {
  const MapState& m = M();
  // The range is tested on the pixel as given, before flooring: on a map 320 pixels wide, 319 is
  // on the map and 319.5 is not.
  if (!m.MapInitialized || px < 0 || py < 0 || px > m.PixelWidth - 1 || py > m.PixelHeight - 1) return nullptr;
  const auto column = static_cast<int32_t>(std::floor(std::floor(px) / m.TileWidth));
  const auto row = static_cast<int32_t>(std::floor(std::floor(py) / m.TileHeight));
  // Fetched through M() again because m is const here and callers such as PutAtPixelXY write to
  // the tile.
  return &M().Tiles(layer, column, row);
}

// The map pixel shown at a screen pixel of the draw area, or false outside the area.
bool ScreenToMapPixel(double sx, double sy, double& px, double& py) {
  const MapState& m = M();
  if (!m.MapInitialized) return false;
  const MapViewRecord& v = View();
  // The last pixel column inside the area: with ScreenX 10 and 20 tiles of 32 pixels, 10 + 640 - 1
  // = 649.
  const double right = v.ScreenX + static_cast<double>(m.TilesAcrossToDraw) * m.TileWidth - 1;
  const double bottom = v.ScreenY + static_cast<double>(m.TilesDownToDraw) * m.TileHeight - 1;
  // Phrased as a negated "inside" test so that a coordinate that is not a number also counts as
  // outside. px and py are left untouched then.
  if (!(sx >= v.ScreenX && sx <= right && sy >= v.ScreenY && sy <= bottom)) return false;
  // The camera is floored before the offset is added, as the drawing does, so a query finds the
  // tile shown there: camera X 100.7, ScreenX 10 and sx 15 give 100 + 5 = 105.
  px = std::floor(static_cast<double>(v.X)) + (sx - v.ScreenX);
  py = std::floor(static_cast<double>(v.Y)) + (sy - v.ScreenY);
  return true;
}

// The tile under a screen pixel; null outside the draw area or when the camera shows a
// place off the map there.
MapTile* TileUnderScreen(double sx, double sy, int32_t layer) {
  double px = 0, py = 0;
  if (!ScreenToMapPixel(sx, sy, px, py)) return nullptr;
  const MapState& m = M();
  // Column and row stay doubles until they are known to be in range, so a camera far off the map
  // cannot overflow the cast to int32_t. Flooring also turns pixel -5 into column -1, which is
  // rejected, where truncation would give column 0.
  const double column = std::floor(px / m.TileWidth), row = std::floor(py / m.TileHeight);
  if (column < 0 || row < 0 || column > m.MapWidth - 1 || row > m.MapHeight - 1) return nullptr;
  return &M().Tiles(layer, static_cast<int32_t>(column), static_cast<int32_t>(row));
}

// The sprite's position plus offsets, floored; false when it lies off the map.
bool SpritePixel(int32_t sprite, float xOffset, float yOffset, double& px, double& py) {
  const SpriteRecord& s = SpriteAt(sprite);
  const MapState& m = M();
  px = std::floor(double{s.X + xOffset});
  py = std::floor(double{s.Y + yOffset});
  // The same limits as in TileUnderPixel, whose result GetAtSprite and PutAtSprite dereference
  // without a null test, so the two checks must stay in step. Here the values are floored first,
  // so 319.5 on a 320-pixel map passes as 319.
  return px >= 0 && py >= 0 && px <= m.PixelWidth - 1 && py <= m.PixelHeight - 1;
}

// Overwrites a tile and stops its running effects by clearing their flags, so the new tile stands
// at the given alpha and rotation at scale 1 and does not carry on the old tile's animation.
void Place(MapTile& tile, float value, float alpha, float rotate) {
  tile.Value = CLng(value);
  tile.Alpha = alpha;
  tile.Rotate = rotate;
  tile.Scaled = 1.0f;
  tile.IsScaling = tile.IsAlphaFading = tile.IsRotating = tile.IsAnimating = tile.IsShaking = false;
}

// Must run after Place, which clears IsRotating. A sprite number of -1 or lower leaves the tile
// unaimed; sprite 0 is a valid target. The number is kept in RotateLength.
void AimAtSprite(MapTile& tile, float sprite) {
  if (!(sprite > -1.0f)) return;
  tile.RotateStyle = 9;
  tile.RotateLength = sprite;
  tile.IsRotating = true;
}

// The box's corners, then (for a box larger than a tile) its edge midpoints, each read
// through read(x, y); false at the first point outside TileMinValue..TileMaxValue.
template <class Read>
bool BoxFits(double x, double y, double w, double h, int32_t minValue, int32_t maxValue, Read&& read) {
  const MapState& m = M();
  auto passes = [&](double px, double py) {
    const double v = read(px, py);
    // For whole tile values this is the inclusive range: 1..5 becomes 0 < v < 6. Widening to
    // double first keeps the -1 and +1 from overflowing at the int32_t limits.
    return static_cast<double>(minValue) - 1 < v && v < static_cast<double>(maxValue) + 1;
  };
  // The far edges are at w - 1 and h - 1, so a box 32 wide at x 64 ends at 95 and stays in one
  // 32-pixel column. The order of points matters: testing stops at the first failure, and the
  // readers leave that point's tile in DirectionX and DirectionY.
  if (!passes(x, y) || !passes(x + w - 1, y) || !passes(x, y + h - 1) || !passes(x + w - 1, y + h - 1)) return false;
  // Corners alone can straddle a tile: a box 64 wide at x 16 has corners in columns 0 and 2 of
  // 32-pixel tiles, and the midpoint at 48 catches column 1.
  if (w > m.TileWidth || h > m.TileHeight) {
    if (!passes(x + w / 2, y) || !passes(x + w - 1, y + h / 2) || !passes(x + w / 2, y + h - 1) ||
        !passes(x, y + h / 2))
      return false;
  }
  return true;
}

// The move area of a sprite after a coming move (XDir, YDir), scaled as the sprite is.
void SpriteBox(int32_t sprite, float xDir, float yDir, double& x, double& y, double& w, double& h) {
  const SpriteRecord& s = SpriteAt(sprite);
  x = static_cast<double>(xDir) + s.X + s.MoveAreaXOffset;
  y = static_cast<double>(yDir) + s.Y + s.MoveAreaYOffset;
  // Only the size follows the sprite's scale; the offsets above are added as stored. A width of 40
  // at XScaled 1 and Scaled 0.5 tests 20 pixels.
  w = static_cast<double>(s.MoveAreaWidth) * s.XScaled * s.Scaled;
  h = static_cast<double>(s.MoveAreaHeight) * s.YScaled * s.Scaled;
}

}  // namespace

// Takes tile coordinates, not pixels, and makes no range test of its own.
float Map::GetAtXY(float Xpos, float Ypos, int32_t Layer) { return ReadTile(maps::TileAt(Xpos, Ypos, Layer)); }

float Map::GetAtPixelXY(float Xpos, float Ypos, int32_t Layer) {
  MapTile* tile = TileUnderPixel(Xpos, Ypos, Layer);
  if (!tile) return -1.0f;
  const MapState& m = M();
  CoreState& s = State();
  // A hit also records its tile column and row for NotOkToMoveX and NotOkToMoveY; a miss has
  // returned above and leaves the earlier ones in place.
  s.DirectionX = static_cast<float>(std::floor(std::floor(static_cast<double>(Xpos)) / m.TileWidth));
  s.DirectionY = static_cast<float>(std::floor(std::floor(static_cast<double>(Ypos)) / m.TileHeight));
  return ReadTile(*tile);
}

// Unlike GetAtPixelXY, this leaves DirectionX and DirectionY alone, so it can be called between a
// move test and reading its result.
float Map::GetAtScreenXY(float Xpos, float Ypos, int32_t Layer) {
  const MapTile* tile = TileUnderScreen(Xpos, Ypos, Layer);
  return tile ? ReadTile(*tile) : -1.0f;
}

float Map::GetAtMouse(int32_t Layer) { return GetAtScreenXY(State().MouseX, State().MouseY, Layer); }

float Map::GetAtSprite(int32_t Sprite, float XOffset, float YOffset, int32_t Layer) {
  double px = 0, py = 0;
  if (!SpritePixel(Sprite, XOffset, YOffset, px, py)) return -1.0f;
  return ReadTile(*TileUnderPixel(px, py, Layer));
}

KWZXY Map::GetMouseToXY() {
  const MapState& m = M();
  double px = 0, py = 0;
  // A miss is marked by X = -1 with Y = 0, so callers test X. Only the draw area is checked, so a
  // camera past the map's edge can give a column or row outside the map.
  if (!ScreenToMapPixel(RoundHalfEven(State().MouseX), RoundHalfEven(State().MouseY), px, py)) return KWZXY{-1, 0};
  return KWZXY{static_cast<float>(std::floor(px / m.TileWidth)), static_cast<float>(std::floor(py / m.TileHeight))};
}

KWZXY Map::GetMouseToXYPixel() {
  KWZXY xy = GetMouseToXY();
  // The miss is returned before scaling, or -1 would become minus one tile width. A hit gives the
  // tile's top-left map pixel: column 2, row 1 of 32-pixel tiles is 64, 32.
  if (xy.X == -1.0f) return xy;
  xy.X *= static_cast<float>(M().TileWidth);
  xy.Y *= static_cast<float>(M().TileHeight);
  return xy;
}

KWZXY Map::GetSpriteToXY(int32_t Sprite, float XOffset, float YOffset) {
  double px = 0, py = 0;
  if (!SpritePixel(Sprite, XOffset, YOffset, px, py)) return KWZXY{-1, 0};
  const MapState& m = M();
  return KWZXY{static_cast<float>(std::floor(px / m.TileWidth)), static_cast<float>(std::floor(py / m.TileHeight))};
}

KWZXY Map::GetSpriteToXYPixel(int32_t Sprite, float XOffset, float YOffset) {
  KWZXY xy = GetSpriteToXY(Sprite, XOffset, YOffset);
  if (xy.X == -1.0f) return xy;
  xy.X *= static_cast<float>(M().TileWidth);
  xy.Y *= static_cast<float>(M().TileHeight);
  return xy;
}

// Snaps to the left edge of the sprite's tile column: 70 with 32-pixel tiles gives 64. Only the X
// axis is tested, so a sprite above or below the map still gets an answer.
float Map::GetSpriteToXPixel(int32_t Sprite, float XOffset) {
  const MapState& m = M();
  const double px = std::floor(double{SpriteAt(Sprite).X + XOffset});
  if (px < 0 || px > m.PixelWidth - 1) return -1.0f;
  return static_cast<float>(std::floor(px / m.TileWidth) * m.TileWidth);
}

float Map::GetSpriteToYPixel(int32_t Sprite, float YOffset) {
  const MapState& m = M();
  const double py = std::floor(double{SpriteAt(Sprite).Y + YOffset});
  if (py < 0 || py > m.PixelHeight - 1) return -1.0f;
  return static_cast<float>(std::floor(py / m.TileHeight) * m.TileHeight);
}

// After a failed move test this is the column of the tile that stopped it, if that point was on
// the map. The value is shared state that the next GetAtPixelXY hit or move test overwrites, so
// read it straight after the test.
float Map::NotOkToMoveX() const { return State().DirectionX; }
float Map::NotOkToMoveY() const { return State().DirectionY; }

void Map::PutAtXY(float Xpos, float Ypos, float TileValue, float TileAlpha, float TileRotate, int32_t Layer) {
  Place(maps::TileAt(Xpos, Ypos, Layer), TileValue, TileAlpha, TileRotate);
}

// A pixel off the map is ignored without notice; PutAtScreenXY reports the miss by returning
// false.
void Map::PutAtPixelXY(float Xpos, float Ypos, float TileValue, float TileAlpha, float TileRotate, int32_t Layer) {
  if (MapTile* tile = TileUnderPixel(Xpos, Ypos, Layer)) Place(*tile, TileValue, TileAlpha, TileRotate);
}

bool Map::PutAtScreenXY(float Xpos, float Ypos, float TileValue, float TileAlpha, float TileRotate,
                        float RotateTileToSprite, int32_t Layer) {
  MapTile* tile = TileUnderScreen(Xpos, Ypos, Layer);
  if (!tile) return false;
  Place(*tile, TileValue, TileAlpha, TileRotate);
  AimAtSprite(*tile, RotateTileToSprite);
  return true;
}

bool Map::PutAtMouse(float TileValue, float TileAlpha, float TileRotate, float RotateTileToSprite, int32_t Layer) {
  return PutAtScreenXY(State().MouseX, State().MouseY, TileValue, TileAlpha, TileRotate, RotateTileToSprite, Layer);
}

void Map::PutAtSprite(int32_t Sprite, float TileValue, float XOffset, float YOffset, float TileAlpha, float TileRotate,
                      float RotateTileToSprite, int32_t Layer) {
  double px = 0, py = 0;
  if (!SpritePixel(Sprite, XOffset, YOffset, px, py)) return;
  MapTile& tile = *TileUnderPixel(px, py, Layer);
  Place(tile, TileValue, TileAlpha, TileRotate);
  AimAtSprite(tile, RotateTileToSprite);
}

bool Map::OkToMove(float Xpos, float Ypos, float Width, float Height, int32_t TileMinValue, int32_t TileMaxValue,
                   int32_t Layer) {
  // Points off the map read as -1, so the map's edge blocks the move unless TileMinValue is -1 or
  // lower.
  return BoxFits(Xpos, Ypos, Width, Height, TileMinValue, TileMaxValue, [&](double px, double py) {
    return double{GetAtPixelXY(static_cast<float>(px), static_cast<float>(py), Layer)};
  });
}

bool Map::OkToMoveSprite(int32_t Sprite, float XDir, float YDir, int32_t TileMinValue, int32_t TileMaxValue,
                         int32_t Layer) {
  double x = 0, y = 0, w = 0, h = 0;
  SpriteBox(Sprite, XDir, YDir, x, y, w, h);
  return OkToMove(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                  TileMinValue, TileMaxValue, Layer);
}

bool Map::OkToMoveSpriteFast(int32_t Sprite, float XDir, float YDir, int32_t TileMinValue, int32_t TileMaxValue,
                             int32_t Layer) {
  double x = 0, y = 0, w = 0, h = 0;
  SpriteBox(Sprite, XDir, YDir, x, y, w, h);
  const MapState& m = M();
  CoreState& s = State();
  // No map-range test: the box must lie on the map (a point beyond the grids raises error 9).
  return BoxFits(x, y, w, h, TileMinValue, TileMaxValue, [&](double px, double py) {
    // Recorded before the tile is read and judged, so the point that ends the test leaves its own
    // column and row behind.
    s.DirectionX = static_cast<float>(std::floor(std::floor(static_cast<float>(px)) / m.TileWidth));
    s.DirectionY = static_cast<float>(std::floor(std::floor(static_cast<float>(py)) / m.TileHeight));
    return double{ReadTile(maps::TileAt(s.DirectionX, s.DirectionY, Layer))};
  });
}

// Stores the area unscaled and relative to the sprite's position. SpriteBox applies the scale at
// each test, so a later change of scale needs no new call here.
void Map::SetOkToMoveSprite(int32_t Sprite, float OffsetX, float OffsetY, float Width, float Height) {
  SpriteRecord& s = SpriteRef(Sprite);
  s.MoveAreaXOffset = OffsetX;
  s.MoveAreaYOffset = OffsetY;
  s.MoveAreaWidth = Width;
  s.MoveAreaHeight = Height;
}

KWZArea Map::GetOkToMoveSprite(int32_t Sprite) {
  const SpriteRecord& s = SpriteAt(Sprite);
  return KWZArea{s.MoveAreaXOffset, s.MoveAreaYOffset, s.MoveAreaWidth, s.MoveAreaHeight};
}

}  // namespace kwz
