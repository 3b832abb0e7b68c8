#pragma once
// Backdrops: a large picture stored as a grid of equally sized textures, one per cell,
// taken from texture slots a fixed step apart and laid out row by row; placed by its
// corner or centre, scaled, slanted, tinted, faded and drawn additively. 64 backdrops
// 1..64, shared by every object; Configure ignores an index outside, the other members
// raise error 9 for it.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API BackDrop {
 public:
  explicit BackDrop(ServiceKey) {}

  // Sets a backdrop up from the texture in slot Texture (whose size every cell takes); the
  // position stays. An empty slot raises error 91 and leaves the backdrop as it was.
  void Configure(int32_t Index, int32_t Texture, int32_t across, int32_t Down, float Alpha = 255.0f,
                 float R = 255.0f, float G = 255.0f, float B = 255.0f, float XScale = 1.0f, float YScale = 1.0f,
                 float XSkew = 0, bool OriginTopLeft = true, bool Blend = false, int32_t AddAmount = 1);
  void Render(int32_t Index);
  void SetRGB(int32_t Index, float R, float G, float B);
  KWZRGB GetRGB(int32_t Index);
  float Alpha(int32_t Index);
  void Alpha(int32_t Index, float value);
  bool Blend(int32_t Index);
  void Blend(int32_t Index, bool value);
  float X(int32_t Index);
  void X(int32_t Index, float value);
  float Y(int32_t Index);
  void Y(int32_t Index, float value);
  void SetXY(int32_t Index, float Xpos, float Ypos);
  // Scales below 0 are kept as 0.
  float XScaled(int32_t Index);
  void XScaled(int32_t Index, float value);
  float YScaled(int32_t Index);
  void YScaled(int32_t Index, float value);
  float XSkew(int32_t Index);
  void XSkew(int32_t Index, float value);
  // The picture's size at scale 1.
  int32_t Width(int32_t Index);
  int32_t Height(int32_t Index);
};

}  // namespace kwz
