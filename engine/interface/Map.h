#pragma once
// The tile map. The class keeps nothing of its own: every member works on the one
// engine-wide map, so all Map objects see the same map. Tile positions are columns and
// rows given as Singles and rounded to the nearest whole number (halves to even);
// `Layer` defaults to 1. A column, row, layer or plane outside the grids raises error 9.
#include <cstdint>
#include <string>

#include "Object.h"
#include "Types.h"

namespace kwz {

class Map {
 public:
  explicit Map(ServiceKey) {}

  // Builds the map anew: all layers and planes empty, camera at 0, 0, the draw area at
  // the screen's top-left and as many whole tiles as the screen holds. Sizes below 1, a
  // negative count or a map too large to hold raise error 5 and leave the map as it was.
  void Init(int32_t tilewidth, int32_t tileheight, int32_t MapWidth, int32_t MapHeight, int32_t MapTexturesWidth,
            int32_t MapTexturesHeight, int32_t SourceTilesAcross, int32_t SourceTilesDown,
            int32_t HowManyMapTextures, int32_t HowManyBufferIndexes = 1, int32_t HowManyLayers = 1);
  void SetDrawArea(int32_t ScreenX, int32_t ScreenY, int32_t TilesAcrossToDraw, int32_t TilesDownToDraw);

  // Copies between a buffer plane and a layer; False for a plane outside the map or
  // before Init.
  bool MapToBuffer(int32_t Index, int32_t Layer = 1);
  bool BufferToMap(int32_t Index, int32_t Layer = 1);

  // Where tile number TileValue is drawn from; all -1 for a value below 1.
  KWZMapTileRect GetTileRect(float TileValue) const;

  // Camera (map pixel at the draw area's top-left), stored unchanged.
  float X() const;
  void X(float value);
  float Y() const;
  void Y(float value);
  // Screen pixel at which the draw area begins.
  int32_t ScreenX() const;
  void ScreenX(int32_t value);
  int32_t ScreenY() const;
  void ScreenY(int32_t value);

  // The tile number; 0 while the tile waits to be removed. The let form rounds the value.
  float Value(float Xpos, float Ypos, int32_t Layer = 1) const;
  void Value(float Xpos, float Ypos, int32_t Layer, float value);
  float Alpha(float Xpos, float Ypos, int32_t Layer = 1) const;
  void Alpha(float Xpos, float Ypos, int32_t Layer, float value);
  float Rotate(float Xpos, float Ypos, int32_t Layer = 1) const;
  void Rotate(float Xpos, float Ypos, int32_t Layer, float value);
  float Scaled(float Xpos, float Ypos, int32_t Layer = 1) const;
  void Scaled(float Xpos, float Ypos, int32_t Layer, float value);
  int32_t ID1(float Xpos, float Ypos, int32_t Layer = 1) const;
  void ID1(float Xpos, float Ypos, int32_t Layer, int32_t value);
  int32_t ID2(float Xpos, float Ypos, int32_t Layer = 1) const;
  void ID2(float Xpos, float Ypos, int32_t Layer, int32_t value);
  bool IsScaling(float Xpos, float Ypos, int32_t Layer = 1) const;
  bool IsAlphaFading(float Xpos, float Ypos, int32_t Layer = 1) const;
  bool IsRotating(float Xpos, float Ypos, int32_t Layer = 1) const;
  bool IsAnimating(float Xpos, float Ypos, int32_t Layer = 1) const;
  bool IsShaking(float Xpos, float Ypos, int32_t Layer = 1) const;

  // A buffer plane's tile number; the let form rounds the value.
  float Buffer(int32_t Index, float Xpos, float Ypos) const;
  void Buffer(int32_t Index, float Xpos, float Ypos, float value);
  float GetBuffer(int32_t Index, float Xpos, float Ypos) const;

  int32_t GetHowManyLayers() const;
  int32_t GetHowManyIndexes() const;
  int32_t GetHowManyTextures() const;
  int32_t GetSourceTextureWidth() const;
  int32_t GetSourceTextureHeight() const;
  int32_t GetSourceTileWidth() const;
  int32_t GetSourceTileHeight() const;
  int32_t GetSourceTilesAcross() const;
  int32_t GetSourceTilesDown() const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  int32_t GetPixelWidth() const;
  int32_t GetPixelHeight() const;

  // The sprite the camera follows; 0 or less stops following.
  void SetCameraOnSprite(int32_t Sprite);

  // Map files, written with CR LF line ends through a temporary file, so a failed save
  // leaves any earlier file whole. A reader that fails returns False and leaves the map in
  // force as it was; nothing is read beyond what the file's counts announce.
  // The map-data file: geometry, texture names, every buffer plane and layer 1..n's tile
  // numbers. False before Init (there is no map to save).
  bool SaveMap(const std::string& FullFilePath);
  // Reads a map-data file and builds the map from it; loads no texture. Writes no log.
  bool LoadMap(const std::string& FullFilePath);
  // The map-editor file: geometry, texture names as the slots recorded them and the buffer
  // planes. The count argument is not used: the map's own texture count decides.
  bool SaveBufferAsMapFile(const std::string& FullFilePath, int32_t HowManyMapTextures);
  // Reads a map-editor file of the media folder (or FileNameOnly itself with UseFullPath),
  // optionally loading its textures into slots 1.., builds the map with HowManyLayers
  // layers and copies plane 1 into layer 1. ReturnScreenResOnly reads only the file's
  // screen size into the shared direction vector. A failure writes the error block.
  bool InitMapFile(const std::string& FileNameOnly, bool UseFullPath = false, bool LoadTextures = false,
                   bool UseFullPathForTextures = false, bool ReturnScreenResOnly = false, int32_t ColorKey = -65281,
                   const int32_t& HowManyLayers = 1);
};

}  // namespace kwz
