/*
 * Builds the engine-wide tile map and gives access to its tiles, buffer planes and sizes. Init has
 * MakeMapState check the sizes and build a complete MapState, then hands it to InstallMap; the
 * map-file readers build their maps the same way. Tile members take positions in tiles, not
 * pixels, round them to a cell and work directly on the shared map. The camera position and draw
 * origin are kept apart from the map, in the core's view record. MapToBuffer and BufferToMap carry
 * tile numbers between a layer and a buffer plane.
 */
#include <kwz210/Map.h>

#include <limits>
#include <string>
#include <utility>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "maps/MapCells.h"
#include "maps/MapState.h"
#include "maps/TileEffects.h"

namespace kwz {

namespace {

constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();

using maps::Cell;
using maps::ForEachMapCell;
using maps::M;
using maps::TileAt;
using maps::View;

[[noreturn]] void RaiseBadInit(const std::string& what) { Raise(err::InvalidProcedureCall, "Map.Init", what); }

// Planes count from 1. Before a map is built no plane is valid, so the copying members return
// false instead of reaching into empty grids.
bool ValidPlane(int32_t index) { return M().MapInitialized && index >= 1 && index <= M().HowManyBufferIndexes; }

}  // namespace

MapState MakeMapState(int32_t tilewidth, int32_t tileheight, int32_t MapWidth, int32_t MapHeight,
                      int32_t MapTexturesWidth, int32_t MapTexturesHeight, int32_t SourceTilesAcross,
                      int32_t SourceTilesDown, int32_t HowManyMapTextures, int32_t HowManyBufferIndexes,
                      int32_t HowManyLayers) {
  // The tile size is also a divisor further down, so zero has to be refused before that point.
  if (tilewidth < 1 || tileheight < 1) RaiseBadInit("Tile size must be at least 1 x 1");
  if (MapWidth < 1 || MapHeight < 1) RaiseBadInit("Map size must be at least 1 x 1 tiles");
  if (HowManyLayers < 1) RaiseBadInit("A map needs at least one layer");
  // Zero is accepted: such a map has an empty source table but still stores tile numbers.
  if (SourceTilesAcross < 0 || SourceTilesDown < 0 || HowManyMapTextures < 0)
    RaiseBadInit("Source tile and texture counts must not be negative");
  // A request for fewer than one plane is raised to one, so plane 1 exists in any map built here.
  // InitMapFile depends on that when it copies plane 1 to layer 1.
  const int32_t planes = HowManyBufferIndexes < 1 ? 1 : HowManyBufferIndexes;

  // One factor is widened before multiplying: 50,000 tiles of 50,000 pixels give 2,500,000,000,
  // which a Long cannot hold and the check below refuses.
  const int64_t pixelWidth = int64_t{MapWidth} * tilewidth;
  const int64_t pixelHeight = int64_t{MapHeight} * tileheight;
  const int64_t tilesPerTexture = int64_t{SourceTilesAcross} * SourceTilesDown;
  const int64_t tileCount = tilesPerTexture * HowManyMapTextures;
  // Left edge of the last source column. Source tiles sit one pixel apart, so 8 across at 32
  // pixels gives 33 x 7 = 231.
  const int64_t lastSrcX = (int64_t{tilewidth} + 1) * (SourceTilesAcross > 0 ? SourceTilesAcross - 1 : 0);
  const int64_t lastSrcY = (int64_t{tileheight} + 1) * (SourceTilesDown > 0 ? SourceTilesDown - 1 : 0);
  if (pixelWidth > kLongMax || pixelHeight > kLongMax || tileCount > kLongMax || lastSrcX > kLongMax ||
      lastSrcY > kLongMax)
    RaiseBadInit("Map or source sizes are too large");
  // The grids carry a spare column and row: a 100 x 50 map takes 101 x 51 = 5151 cells per layer
  // and per plane.
  const int64_t cells = (int64_t{MapWidth} + 1) * (int64_t{MapHeight} + 1);
  const int64_t bytes = cells * HowManyLayers * int64_t{sizeof(MapTile)} + cells * planes * int64_t{sizeof(int32_t)};
  // The size is refused before the grids are allocated.
  if (bytes > kMaxTableBytes) RaiseBadInit("Map needs " + std::to_string(bytes) + " bytes, more than the map may hold");

  MapState m;
  m.Tiles = PlaneGrid<MapTile>(HowManyLayers, MapWidth + 1, MapHeight + 1);
  // Full size and opaque, the same look that ClearEffects restores. The spare column and row are
  // not given it; they keep a default MapTile.
  MapTile neutral;
  neutral.Scaled = 1.0f;
  neutral.Alpha = 255.0f;
  for (int32_t layer = 1; layer <= HowManyLayers; ++layer) {
    for (int32_t row = 0; row < MapHeight; ++row) {
      for (int32_t column = 0; column < MapWidth; ++column) m.Tiles(layer, column, row) = neutral;
    }
  }
  m.Buffer = PlaneGrid<int32_t>(planes, MapWidth + 1, MapHeight + 1);
  m.TileSrc = TileSourceTable(tilewidth, tileheight, SourceTilesAcross, SourceTilesDown, HowManyMapTextures);

  m.TileWidth = tilewidth;
  m.TileHeight = tileheight;
  m.MapWidth = MapWidth;
  m.MapHeight = MapHeight;
  m.MapTexturesWidth = MapTexturesWidth;
  m.MapTexturesHeight = MapTexturesHeight;
  m.SourceTilesAcross = SourceTilesAcross;
  m.SourceTilesDown = SourceTilesDown;
  m.HowManyMapTextures = HowManyMapTextures;
  // Rounded to the nearest whole tile: an 800-pixel screen with 48-pixel tiles gives 16.67, so 17.
  // The screen size is read once, here; SetDrawArea can replace the counts later.
  m.TilesAcrossToDraw = CLng(static_cast<double>(State().ScreenWidth) / tilewidth);
  m.TilesDownToDraw = CLng(static_cast<double>(State().ScreenHeight) / tileheight);
  m.TilesPerTexture = static_cast<int32_t>(tilesPerTexture);
  m.PixelWidth = static_cast<int32_t>(pixelWidth);
  m.PixelHeight = static_cast<int32_t>(pixelHeight);
  m.HowManyBufferIndexes = planes;
  m.HowManyLayers = HowManyLayers;
  // No sprite is followed; FollowCameraSprite returns at once for zero or less.
  m.CameraSprite = -1;
  m.TileCount = static_cast<int32_t>(tileCount);
  m.MapInitialized = true;
  return m;
}

void Map::Init(int32_t tilewidth, int32_t tileheight, int32_t MapWidth, int32_t MapHeight, int32_t MapTexturesWidth,
               int32_t MapTexturesHeight, int32_t SourceTilesAcross, int32_t SourceTilesDown,
               int32_t HowManyMapTextures, int32_t HowManyBufferIndexes, int32_t HowManyLayers) {
  // Built aside and moved in, so a failure leaves the old map whole.
  InstallMap(MakeMapState(tilewidth, tileheight, MapWidth, MapHeight, MapTexturesWidth, MapTexturesHeight,
                          SourceTilesAcross, SourceTilesDown, HowManyMapTextures, HowManyBufferIndexes, HowManyLayers));
}

// The tile counts set here also decide how far the camera can go, since SetXY and MoveBy derive
// the right and bottom limits from them. They belong to the map, so a newly built map starts again
// with counts taken from the screen.
void Map::SetDrawArea(int32_t ScreenX, int32_t ScreenY, int32_t TilesAcrossToDraw, int32_t TilesDownToDraw) {
  MapState& m = M();
  View().ScreenX = ScreenX;
  View().ScreenY = ScreenY;
  m.TilesAcrossToDraw = TilesAcrossToDraw;
  m.TilesDownToDraw = TilesDownToDraw;
}

// Copies tile numbers and nothing else; effects and IDs have no place in a plane. A bad plane
// returns false, while a bad layer is left to the grid's bounds check.
bool Map::MapToBuffer(int32_t Index, int32_t Layer) {
  if (!ValidPlane(Index)) return false;
  MapState& m = M();
  ForEachMapCell(m, [&](int32_t column, int32_t row) {
    m.Buffer(Index, column, row) = m.Tiles(Layer, column, row).Value;
  });
  return true;
}

bool Map::BufferToMap(int32_t Index, int32_t Layer) {
  if (!ValidPlane(Index)) return false;
  MapState& m = M();
  ForEachMapCell(m, [&](int32_t column, int32_t row) {
    MapTile& tile = m.Tiles(Layer, column, row);
    tile.Value = m.Buffer(Index, column, row);
    // A fresh tile: neutral look, no effect running; effect parameters stay inert.
    tiles::ClearEffects(tile);
    // The IDs are reset separately because ClearEffects leaves them alone, which lets FxOff keep a
    // tile's IDs.
    tile.ID1 = tile.ID2 = 0;
  });
  return true;
}

KWZMapTileRect Map::GetTileRect(float TileValue) const {
  // Written as a negated test so that NaN also gets the -1 answer. 0.9 gets it too, although it
  // would round to tile 1.
  if (!(TileValue >= 1.0f)) return KWZMapTileRect{-1, -1, -1, -1, -1};
  return maps::TileImage(Cell(TileValue));
}

float Map::X() const { return View().X; }
// Stored as given; SetXY and MoveBy are the members that hold the camera to the map's edges.
void Map::X(float value) { View().X = value; }
float Map::Y() const { return View().Y; }
void Map::Y(float value) { View().Y = value; }
int32_t Map::ScreenX() const { return View().ScreenX; }
void Map::ScreenX(int32_t value) { View().ScreenX = value; }
int32_t Map::ScreenY() const { return View().ScreenY; }
void Map::ScreenY(int32_t value) { View().ScreenY = value; }

// A tile waiting to be removed reads as 0 here, while its number stays stored and can still be
// animated.
float Map::Value(float Xpos, float Ypos, int32_t Layer) const {
  return maps::ReadTile(TileAt(Xpos, Ypos, Layer));
}
void Map::Value(float Xpos, float Ypos, int32_t Layer, float value) {
  MapTile& tile = TileAt(Xpos, Ypos, Layer);
  tile.Value = CLng(value);
}
float Map::Alpha(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).Alpha; }
void Map::Alpha(float Xpos, float Ypos, int32_t Layer, float value) { TileAt(Xpos, Ypos, Layer).Alpha = value; }
float Map::Rotate(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).Rotate; }
void Map::Rotate(float Xpos, float Ypos, int32_t Layer, float value) { TileAt(Xpos, Ypos, Layer).Rotate = value; }
float Map::Scaled(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).Scaled; }
void Map::Scaled(float Xpos, float Ypos, int32_t Layer, float value) { TileAt(Xpos, Ypos, Layer).Scaled = value; }
int32_t Map::ID1(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).ID1; }
void Map::ID1(float Xpos, float Ypos, int32_t Layer, int32_t value) { TileAt(Xpos, Ypos, Layer).ID1 = value; }
int32_t Map::ID2(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).ID2; }
void Map::ID2(float Xpos, float Ypos, int32_t Layer, int32_t value) { TileAt(Xpos, Ypos, Layer).ID2 = value; }
bool Map::IsScaling(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).IsScaling; }
bool Map::IsAlphaFading(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).IsAlphaFading; }
bool Map::IsRotating(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).IsRotating; }
bool Map::IsAnimating(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).IsAnimating; }
bool Map::IsShaking(float Xpos, float Ypos, int32_t Layer) const { return TileAt(Xpos, Ypos, Layer).IsShaking; }

float Map::Buffer(int32_t Index, float Xpos, float Ypos) const {
  // A float holds whole numbers exactly up to 16,777,216; a stored 16,777,217 comes back as
  // 16,777,216.
  return static_cast<float>(M().Buffer(Index, Cell(Xpos), Cell(Ypos)));
}
void Map::Buffer(int32_t Index, float Xpos, float Ypos, float value) {
  int32_t& cell = M().Buffer(Index, Cell(Xpos), Cell(Ypos));
  cell = CLng(value);
}
float Map::GetBuffer(int32_t Index, float Xpos, float Ypos) const { return Buffer(Index, Xpos, Ypos); }

int32_t Map::GetHowManyLayers() const { return M().HowManyLayers; }
// Answers the count after raising, so a map asked for with 0 planes reports 1.
int32_t Map::GetHowManyIndexes() const { return M().HowManyBufferIndexes; }
int32_t Map::GetHowManyTextures() const { return M().HowManyMapTextures; }
int32_t Map::GetSourceTextureWidth() const { return M().MapTexturesWidth; }
int32_t Map::GetSourceTextureHeight() const { return M().MapTexturesHeight; }
int32_t Map::GetSourceTileWidth() const { return M().TileWidth; }
int32_t Map::GetSourceTileHeight() const { return M().TileHeight; }
int32_t Map::GetSourceTilesAcross() const { return M().SourceTilesAcross; }
int32_t Map::GetSourceTilesDown() const { return M().SourceTilesDown; }
int32_t Map::GetWidth() const { return M().MapWidth; }
int32_t Map::GetHeight() const { return M().MapHeight; }
int32_t Map::GetPixelWidth() const { return M().PixelWidth; }
int32_t Map::GetPixelHeight() const { return M().PixelHeight; }

// Takes effect when FollowCameraSprite next runs; 0 or a negative number turns following off.
void Map::SetCameraOnSprite(int32_t Sprite) { M().CameraSprite = Sprite; }

}  // namespace kwz
