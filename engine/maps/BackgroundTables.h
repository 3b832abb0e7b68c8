#pragma once
// The engine-wide tables of the backgrounds: the one starfield, the 64 tilers and the 64
// backdrops. Every Starfield, Tiler and BackDrop object works on these.
#include <array>
#include <cstdint>

#include "core/IndexedTable.h"

namespace kwz {

struct StarRecord {
  float X = 0, Y = 0;  // screen pixels; the star is drawn centred on them
  float Speed = 0;     // the star moves by velocity x Speed x Delta per frame
  int32_t Frame = 0;   // 0..HowManyFrames - 1
  int32_t Alpha = 0;   // the alpha used when the tint is rebuilt
  float Scaled = 0;
  float Rotation = 0;     // degrees 0..359
  float RotationDir = 0;  // degrees per millisecond; 0 = no spin
  int32_t Color = 0;      // ARGB the star is drawn with
};

struct StarfieldState {
  int32_t Texture = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t Width = 0, Height = 0;
  int32_t HowManyFrames = 0;  // left to right, Width + 1 pixels apart
  int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  bool RandomRGB = false;
  bool RandomRotate = false;
  IndexedTable<StarRecord> StarTable;  // 1..StarTotal
};

struct TilerEntry {
  int32_t Texture = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t Width = 0, Height = 0;  // the tile, and the grid's cell
  float ScrollX = 0, ScrollY = 0;  // grid origin, kept within one tile of DestX, DestY
  float DestX = 0, DestY = 0;
  int32_t DestWidth = 0, DestHeight = 0;
  int32_t DestLeft = 0, DestTop = 0, DestRight = 0, DestBottom = 0;
  float Alpha = 0;
  bool Blend = false;
  float Red = 0, Green = 0, Blue = 0;
  uint32_t Color = 0;
};

struct BackDropEntry {
  float X = 0, Y = 0;  // top-left corner, or the centre when OriginTopLeft is false
  float XSkew = 0;     // x shift per pixel of cell height
  int32_t Width = 0, Height = 0;  // the whole picture at scale 1
  int32_t TextureWidth = 0, TextureHeight = 0;
  int32_t LastColumn = 0, LastRow = 0;
  int32_t Texture = 0;  // slot of the top-left cell
  bool Blend = false;
  float Alpha = 0;
  float R = 0, G = 0, B = 0;
  bool OriginTopLeft = false;
  float XScaled = 0, YScaled = 0;
  uint32_t Color = 0;
  int32_t AddAmount = 0;  // step between the slots of successive cells
};

inline constexpr int32_t kTilerCount = 64;
inline constexpr int32_t kBackDropCount = 64;

struct BackgroundState {
  StarfieldState Stars;
  IndexedArray<TilerEntry, 1, kTilerCount> Tilers;
  IndexedArray<BackDropEntry, 1, kBackDropCount> BackDrops;
};

}  // namespace kwz
