#pragma once
// Texture effects: 64 textured quads, each of which can pulse its scale, swing its
// rotation and fade its alpha by frame time, and cast a drop shadow. Oscillator styles:
// 0 wrap, 1 wrap then rest, 2 wrap then disable, 3 bounce, 4 bounce then rest,
// 5 bounce then disable, 6 clamp and stop, 7 rest on leaving, 8 disable on leaving.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API TextureFx {
 public:
  explicit TextureFx(ServiceKey) {}

  // Fills slot Index (held to 1..64) and switches its oscillators and shadow off.
  void Configure(int32_t Index, float Xpos, float Ypos, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width,
                 int32_t Height, float Alpha = 255, float Scaled = 1.0f, float XScale = 1.0f, float YScale = 1.0f,
                 float Rotate = 0, bool OriginTopLeft = true, bool Blend = false, bool Enabled = true);
  // A starting value of -1 or less keeps the current one. Speeds are per millisecond,
  // lengths in milliseconds.
  void SetScaling(int32_t Index, float StartingScale, float StartingDir, float Min, float Max, float Length,
                  float Style);
  void SetAlphaFading(int32_t Index, float StartingAlpha, float StartingDir, float Min, float Max, float Length,
                      float Style);
  void SetRotating(int32_t Index, float StartingRotate, float StartingDir, float Min, float Max, float Length,
                   int32_t Style);
  void SetShadow(int32_t Index, float Alpha, float XOffset, float YOffset, bool Enabled = true);
  float X(int32_t Index);
  void X(int32_t Index, float value);
  float Y(int32_t Index);
  void Y(int32_t Index, float value);
  void SetXY(int32_t Index, float Xpos, float Ypos);
  KWZXY GetXY(int32_t Index);
  bool Enabled(int32_t Index);
  void Enabled(int32_t Index, bool value);
  bool Blend(int32_t Index);
  void Blend(int32_t Index, bool value);
  // Advances the oscillators by the frame time and draws the quad.
  void Render(int32_t Index);
};

}  // namespace kwz
