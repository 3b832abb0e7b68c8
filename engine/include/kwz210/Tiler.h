#pragma once
// Tilers: a screen rectangle filled with one texture tile repeated in a grid that
// scrolls. 64 tilers 1..64, shared by every object; an index outside raises error 9.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Tiler {
 public:
  explicit Tiler(ServiceKey) {}

  // Sets a tiler up afresh; its scroll starts at the rectangle's corner.
  void Configure(int32_t Index, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                 float DestX, float DestY, int32_t DestWidth, int32_t DestHeight, float AlphaValue = 255.0f,
                 bool BlendState = false, float RedValue = 255.0f, float GreenValue = 255.0f,
                 float BlueValue = 255.0f);
  // Scrolls the grid by (XDir, YDir) pixels (per millisecond with WithDelta) and draws the
  // cells inside the rectangle, clipped to it. A tiler without a tile size raises error 11.
  void Render(int32_t Index, float XDir, float YDir, bool WithDelta = false);
  bool Blend(int32_t Index);
  void Blend(int32_t Index, bool value);
  float Alpha(int32_t Index);
  void Alpha(int32_t Index, float value);
  void SetRGB(int32_t Index, float RedValue = 255.0f, float GreenValue = 255.0f, float BlueValue = 255.0f);
  KWZRGB GetRGB(int32_t Index);
};

}  // namespace kwz
