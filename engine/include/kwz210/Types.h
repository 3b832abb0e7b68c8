#pragma once
// Records and enumerations shared by the engine's classes and their clients.
#include <cstdint>

#include <kwz210/Export.h>

namespace kwz {

// A loaded texture as Texture.GetHandle hands it out: the slot's texture itself, alive
// while a holder keeps it; what draws it stays inside the engine.
class KWZ_API TextureObject {
 public:
  virtual ~TextureObject() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

struct KWZXY {
  float X = 0;
  float Y = 0;
};

struct KWZRGB {
  float Red = 0;
  float Green = 0;
  float Blue = 0;
};

// Declared Top, Right, Bottom, Left: not the usual order.
struct KWZRect {
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  float Left = 0;
};

struct KWZArea {
  float XOffset = 0;
  float YOffset = 0;
  float Width = 0;
  float Height = 0;
};

struct KWZCollideArea {
  float Xpos = 0;
  float Ypos = 0;
  float Width = 0;
  float Height = 0;
  bool IsCircle = false;
  float Radius = 0;
};

struct KWZZone {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  float Radius = 0;
  bool Box = false;
};

struct KWZZoneInfo {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  float Radius = 0;
  bool Enabled = false;
  int32_t Type = 0;
};

struct KWZDisplayMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitDepth = 0;
  int32_t RefreshRate = 0;
};

struct KWZFontCharRect {
  int32_t Texture = 0;
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

struct KWZFontStringSize {
  float Width = 0;
  float Height = 0;
};

struct KWZMapTileRect {
  int32_t Texture = 0;
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

enum KWZTextFormat : int32_t {
  AlignLeft = 0,
  AlignRight = 1,
  AlignCenter = 2,
};

// The values are the clear bits: target 1, z-buffer 2, stencil 4.
enum KWZClearFlags : int32_t {
  Target = 1,
  TargetAndZBuffer = 3,
  TargetAndStencil = 5,
  TargetAndZbufferAndStencil = 7,
};

enum KWZTextureSaveFormat : int32_t {
  BMP = 0,
  DDS = 4,
};

enum KWZCustomParticleDef : int32_t {
  TrailsConstant = 0,
  TrailsIfMoved = 3,
  Vrails = 1,
  Hrails = 2,
};

}  // namespace kwz
