#pragma once
// The starfield: small sprites cut from one texture drift across a box of the screen, and
// a star that leaves the box comes back in at the opposite edge. Stars later in the table
// are faster and larger. There is one starfield per engine, shared by every object; a
// star index outside 1..Total raises error 9.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Starfield {
 public:
  explicit Starfield(ServiceKey) {}

  // Builds Total20 x 20 stars (at least 20) at random places in the box; each star takes
  // at least a millisecond to make.
  void Init(int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t HowManyFrames,
            int32_t Total20, float XMin, float YMin, float XMax, float YMax, bool RandomRGB = false,
            bool RandomRotate = false);
  // A star's alpha and spin; its colour is rebuilt (with a new random tint when tinted).
  void Configure(int32_t Index, float Alpha, float rotationdir = 0);
  // Move every star by one frame and draw it: plainly with its spin, or as streaks
  // turned to compass Angle (moving along it, or along a free velocity).
  void Render(float XDir, float YDir);
  void RenderStretchAngle(float Angle, float Velocity, float StretchScale);
  void RenderStretchDirection(float XDir, float YDir, float Angle, float StretchScale);
  int32_t Total();

  float X(int32_t StarIndex);
  void X(int32_t StarIndex, float value);
  float Y(int32_t StarIndex);
  void Y(int32_t StarIndex, float value);
  float Speed(int32_t StarIndex);
  void Speed(int32_t StarIndex, float value);
  float Scaled(int32_t StarIndex);
  void Scaled(int32_t StarIndex, float value);
  // The alpha kept for the next rebuilt colour; setting it leaves the drawn colour alone.
  float Alpha(int32_t StarIndex);
  void Alpha(int32_t StarIndex, float value);

 private:
  double lastAngle_ = 0;  // the screen angle of the last RenderStretchAngle
};

}  // namespace kwz
