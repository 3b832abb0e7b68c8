#pragma once
// The tile map. The class keeps nothing of its own: every member works on the one
// engine-wide map, so all Map objects see the same map. Tile positions are columns and
// rows given as Singles and rounded to the nearest whole number (halves to even);
// `Layer` defaults to 1. A column, row, layer or plane outside the grids raises error 9.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Map {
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

  // Drawing, between the frame's begin and end. Render steps the effects of the tiles in
  // view and draws them; RenderAll steps every tile of the layer, then draws the view;
  // RenderFast draws the view with each tile's alpha only. The two RenderFastFrom forms
  // draw from a map pixel of their own, leaving the camera alone. A window cell outside
  // the grids is skipped.
  void Render(int32_t Layer = 1);
  void RenderAll(int32_t Layer = 1);
  void RenderFast(int32_t Layer = 1);
  void RenderFastFrom(float Xpos, float Ypos, float MapAlpha = 255.0f, float MapRGB = 255.0f, int32_t Layer = 1);
  void RenderFastFromBuffer(int32_t Index, float Xpos, float Ypos, float MapAlpha = 255.0f, float MapRGB = 255.0f);

  // Camera placed or moved and kept on the map; 1.0 in each edge the camera hit.
  KWZRect SetXY(float Xpos, float Ypos);
  KWZRect MoveBy(float XDir, float YDir, bool WithDelta = false);

  // Tile effects, stepped by the drawing members. Styles: 0 wrap, 1 wrap then rest, 2 wrap
  // then clear; 3 bounce, 4 bounce then rest, 5 bounce then clear; 6 stop at a bound, 7
  // rest at a bound, 8 clear at a bound; rotation 9 aims at a sprite.
  void SetScaling(float Xpos, float Ypos, float StartingScale, float StartingDir, float Min, float Max, float Length,
                  float Style, int32_t Layer = 1);
  void SetAlphaFading(float Xpos, float Ypos, float StartingAlpha, float StartingDir, float Min, float Max,
                      float Length, float Style, int32_t Layer = 1);
  void SetRotating(float Xpos, float Ypos, float StartingRotate, float StartingDir, float Min, float Max,
                   float Length, float Style, int32_t Layer = 1);
  void SetRotateToSprite(float Xpos, float Ypos, int32_t Sprite, int32_t Layer = 1);
  void SetAnimating(float Xpos, float Ypos, float StartingDir, float StartValue, float EndValue, float Length,
                    float Style, int32_t Layer = 1);
  void SetShaking(float Xpos, float Ypos, float Velocity, float SpeedMS, float Length = 0, int32_t Layer = 1);
  void SetScaleOnAll(float ScaleValue, int32_t Layer = 1);
  void SetRotateOnAll(float Rotate, int32_t Layer = 1);
  void SetAlphaOnAll(float TileAlpha, int32_t Layer = 1);
  void FxOff(float Xpos, float Ypos, int32_t Layer = 1);
  void FxOffAll(int32_t Layer = 1);

  // Tile queries by tile, map pixel, screen pixel, mouse and sprite. Outside the map (or
  // the draw area) they answer -1, except GetAtXY, whose tile outside the grids raises
  // error 9; a tile waiting to be removed reads 0.
  float GetAtXY(float Xpos, float Ypos, int32_t Layer = 1);
  float GetAtPixelXY(float Xpos, float Ypos, int32_t Layer = 1);
  float GetAtScreenXY(float Xpos, float Ypos, int32_t Layer = 1);
  float GetAtMouse(int32_t Layer = 1);
  float GetAtSprite(int32_t Sprite, float XOffset = 0, float YOffset = 0, int32_t Layer = 1);
  KWZXY GetMouseToXY();
  KWZXY GetMouseToXYPixel();
  KWZXY GetSpriteToXY(int32_t Sprite, float XOffset = 0, float YOffset = 0);
  KWZXY GetSpriteToXYPixel(int32_t Sprite, float XOffset = 0, float YOffset = 0);
  float GetSpriteToXPixel(int32_t Sprite, float XOffset = 0);
  float GetSpriteToYPixel(int32_t Sprite, float YOffset = 0);
  // The column and row the last query or may-move test examined.
  float NotOkToMoveX() const;
  float NotOkToMoveY() const;

  // Placing a tile: number, alpha and rotation set, scale 1, every effect stopped.
  void PutAtXY(float Xpos, float Ypos, float TileValue, float TileAlpha = 255.0f, float TileRotate = 0,
               int32_t Layer = 1);
  void PutAtPixelXY(float Xpos, float Ypos, float TileValue, float TileAlpha = 255.0f, float TileRotate = 0,
                    int32_t Layer = 1);
  bool PutAtScreenXY(float Xpos, float Ypos, float TileValue, float TileAlpha = 255.0f, float TileRotate = 0,
                     float RotateTileToSprite = -1.0f, int32_t Layer = 1);
  bool PutAtMouse(float TileValue, float TileAlpha = 255.0f, float TileRotate = 0, float RotateTileToSprite = -1.0f,
                  int32_t Layer = 1);
  void PutAtSprite(int32_t Sprite, float TileValue, float XOffset = 0, float YOffset = 0, float TileAlpha = 255.0f,
                   float TileRotate = 0, float RotateTileToSprite = -1.0f, int32_t Layer = 1);

  // May a box (or a sprite's move area after the coming move) stand on the map: every
  // tile under its corners, and its edge midpoints when it is larger than a tile, lies in
  // TileMinValue..TileMaxValue. Outside the map reads -1.
  bool OkToMove(float Xpos, float Ypos, float Width, float Height, int32_t TileMinValue, int32_t TileMaxValue,
                int32_t Layer = 1);
  bool OkToMoveSprite(int32_t Sprite, float XDir, float YDir, int32_t TileMinValue, int32_t TileMaxValue,
                      int32_t Layer = 1);
  bool OkToMoveSpriteFast(int32_t Sprite, float XDir, float YDir, int32_t TileMinValue, int32_t TileMaxValue,
                          int32_t Layer = 1);
  void SetOkToMoveSprite(int32_t Sprite, float OffsetX, float OffsetY, float Width, float Height);
  KWZArea GetOkToMoveSprite(int32_t Sprite);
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
                   int32_t HowManyLayers = 1);
};

}  // namespace kwz
