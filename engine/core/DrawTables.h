#pragma once
// The records of the bitmap-font table and the texture-effect slots of the engine state.
#include <array>
#include <cstdint>

namespace kwz {

// One bitmap font: X of the character rectangles in 0..255, Y in 256..511, widths in
// 512..767 (character slot k = code - 31), the texture slot in 768, the height in 769.
struct FontRecord {
  static constexpr int32_t XBase = 0, YBase = 256, WidthBase = 512, TextureAt = 768, HeightAt = 769;
  std::array<int32_t, 770> Values{};
};

// One oscillator of a texture effect: its current value, whether it runs, its speed per
// millisecond, its range, its remaining length in milliseconds and its style 0..8.
struct FxOscillator {
  float Value = 0;
  bool Active = false;
  float Speed = 0;
  float Min = 0, Max = 0;
  float Length = 0;
  int32_t Style = 0;
};

struct TextureFxSlot {
  bool Blend = false;
  bool Enabled = false;
  float X = 0, Y = 0;
  int32_t Texture = 0;
  bool OriginTopLeft = true;
  int32_t SrcX = 0, SrcY = 0, Width = 0, Height = 0;
  bool ShadowEnabled = false;
  float ShadowAlpha = 0;
  int32_t ShadowXOffset = 0, ShadowYOffset = 0;
  float XScale = 1, YScale = 1;
  FxOscillator Scaling, Alpha, Rotation;
};

}  // namespace kwz
