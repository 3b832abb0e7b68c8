#pragma once
// The one engine-wide tile map: geometry, the layers of tile records, the buffer planes
// of plain tile numbers, the table from tile number to source cell and the draw area's
// size. Every Map object works on this state. Its camera and the draw area's place on
// screen are the core's MapView, which the sprites read too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bool16.h"
#include "core/IndexedTable.h"
#include "core/TableAllocator.h"

namespace kwz {

// One tile of a layer, with its running effects.
struct MapTile {
  int32_t Value = 0;  // tile number 1..TileCount; 0 = empty

  float Scaled = 0;
  Bool16 IsScaling;
  float ScaleDir = 0;
  float ScaleMin = 0, ScaleMax = 0;
  float ScaleLength = 0;
  int32_t ScaleStyle = 0;

  float Alpha = 0;
  Bool16 IsAlphaFading;
  float AlphaDir = 0, AlphaMin = 0, AlphaMax = 0, AlphaLength = 0;
  int32_t AlphaStyle = 0;

  float Rotate = 0;
  Bool16 IsRotating;
  float RotateDir = 0, RotateMin = 0, RotateMax = 0;
  float RotateLength = 0;  // with style 9: the target sprite
  int32_t RotateStyle = 0;

  float AnimValue = 0;
  Bool16 IsAnimating;
  float AnimDir = 0;
  float AnimStart = 0, AnimEnd = 0;
  float AnimLength = 0;
  int32_t AnimStyle = 0;

  // While set the tile reads as empty, though it is still drawn and stepped.
  Bool16 RemovePending;

  float ShakeVelocity = 0;
  float ShakeSpeedMS = 0;
  float ShakeTimer = 0;
  float ShakeLength = 0;
  Bool16 IsShaking;

  int32_t ID1 = 0, ID2 = 0;
};

// Where a tile number's image lies: the pixel of its cell and the texture slot.
struct TileSource {
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t Texture = 0;
};

// The table from tile number (1..Count()) to its source cell. Tiles are numbered by
// texture, then row, then column of that texture's grid, whose cells lie a tile and a
// pixel apart. Every row follows from that geometry, so rows are worked out when read
// rather than stored: a map that declares many large source textures costs nothing for
// them. A number outside the table raises error 9, as a stored table would.
class TileSourceTable {
 public:
  TileSourceTable() = default;
  TileSourceTable(int32_t tileWidth, int32_t tileHeight, int32_t across, int32_t down, int32_t textures)
      : tileWidth_(tileWidth), tileHeight_(tileHeight), across_(across), perTexture_(int64_t{across} * down),
        count_(perTexture_ * textures) {}

  int32_t Count() const { return static_cast<int32_t>(count_); }

  TileSource operator[](int32_t tile) const {
    if (tile < 1 || tile > count_) detail::RaiseIndexOutOfRange();
    const int64_t n = tile - 1;
    const int64_t inTexture = n % perTexture_;
    return TileSource{static_cast<int32_t>((tileWidth_ + 1) * (inTexture % across_)),
                      static_cast<int32_t>((tileHeight_ + 1) * (inTexture / across_)),
                      static_cast<int32_t>(n / perTexture_ + 1)};
  }

 private:
  int64_t tileWidth_ = 0, tileHeight_ = 0;
  int64_t across_ = 0, perTexture_ = 0, count_ = 0;
};

// Planes of cells indexed (plane 1..Planes, column 0..Columns - 1, row 0..Rows - 1);
// any index outside raises error 9.
template <class T>
class PlaneGrid {
 public:
  PlaneGrid() = default;
  PlaneGrid(int32_t planes, int32_t columns, int32_t rows)
      : planes_(planes), columns_(columns), rows_(rows),
        cells_(static_cast<std::size_t>(planes) * static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

  T& operator()(int32_t plane, int32_t column, int32_t row) { return cells_[Offset(plane, column, row)]; }
  const T& operator()(int32_t plane, int32_t column, int32_t row) const {
    return cells_[Offset(plane, column, row)];
  }

  int32_t Planes() const { return planes_; }
  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }

 private:
  std::size_t Offset(int32_t plane, int32_t column, int32_t row) const {
    if (plane < 1 || plane > planes_ || column < 0 || column >= columns_ || row < 0 || row >= rows_)
      detail::RaiseIndexOutOfRange();
    // Row-major within a plane: a row of tiles is drawn left to right.
    return (static_cast<std::size_t>(plane - 1) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row)) *
               static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  int32_t planes_ = 0, columns_ = 0, rows_ = 0;
  std::vector<T, TableAllocator<T>> cells_;
};

struct MapState {
  int32_t TileWidth = 0, TileHeight = 0;
  int32_t MapWidth = 0, MapHeight = 0;  // columns and rows
  int32_t PixelWidth = 0, PixelHeight = 0;
  int32_t MapTexturesWidth = 0, MapTexturesHeight = 0;
  int32_t SourceTilesAcross = 0, SourceTilesDown = 0;
  int32_t TilesPerTexture = 0;
  int32_t HowManyMapTextures = 0;  // source texture t is texture slot t
  int32_t TileCount = 0;           // the highest tile number
  int32_t HowManyLayers = 0;
  int32_t HowManyBufferIndexes = 0;

  // Both grids hold one spare column (MapWidth) and row (MapHeight) beyond the map,
  // reached by the drawing window when the camera stands at the far edge.
  PlaneGrid<MapTile> Tiles;   // (layer, column 0..MapWidth, row 0..MapHeight)
  PlaneGrid<int32_t> Buffer;  // (plane, column 0..MapWidth, row 0..MapHeight)
  TileSourceTable TileSrc;  // 1..TileCount

  int32_t TilesAcrossToDraw = 0, TilesDownToDraw = 0;
  int32_t CameraSprite = 0;  // the sprite the camera follows; 0 or less: none
  bool MapInitialized = false;
};

// A fresh map of the given geometry: every layer and plane empty and a draw area of as
// many whole tiles as the screen holds. Map.Init and the map file readers build with it
// and put the result in force with InstallMap, so a failure leaves the map in force
// whole. Sizes below 1, a negative count or a map too large to hold raise error 5.
MapState MakeMapState(int32_t tilewidth, int32_t tileheight, int32_t MapWidth, int32_t MapHeight,
                      int32_t MapTexturesWidth, int32_t MapTexturesHeight, int32_t SourceTilesAcross,
                      int32_t SourceTilesDown, int32_t HowManyMapTextures, int32_t HowManyBufferIndexes,
                      int32_t HowManyLayers);

}  // namespace kwz
