#pragma once
// Where a quad draw's corners land, for the two ways a quad reaches the renderer: as
// a copy of a rectangle (placed, flipped and turned clockwise in degrees about a point)
// or as four free corners. Plain arithmetic, no renderer.
#include <array>
#include <cstdint>

#include "platform/Display.h"

namespace kwz::platform {

// Corners in the order top-left, top-right, bottom-left, bottom-right of the source
// rectangle, with their texture coordinates in 0..1 of the texture.
struct QuadCorners {
  std::array<float, 4> X{}, Y{}, U{}, V{};
};

// The source rectangle's corners after the draw's scale, rotation and translation.
QuadCorners CornersOf(const QuadDraw& draw, int32_t textureWidth, int32_t textureHeight);
QuadCorners CornersOf(const AffineDraw& draw, int32_t textureWidth, int32_t textureHeight);

// A quad as a rectangle copy: the destination rectangle before turning, the point it
// turns about (from the rectangle's top-left), the clockwise turn in degrees and the
// mirroring of each axis.
struct CopyPlacement {
  float X = 0, Y = 0, W = 0, H = 0;
  float CenterX = 0, CenterY = 0;
  double Degrees = 0;
  bool FlipX = false, FlipY = false;
};

CopyPlacement PlaceCopy(const QuadDraw& draw);

// Whether the draw maps every texel onto exactly one screen pixel: unscaled (mirroring
// allowed), upright or turned by whole quarters, its corners on whole pixels. Nearest
// sampling then gives the same pixels as linear, for less work.
bool PixelExact(const QuadDraw& draw);
bool PixelExact(const AffineDraw& draw);

// The clockwise turn in degrees for a counter-clockwise angle in radians; angles within
// rounding of a quarter turn come out as whole quarter turns, so that they stay exact.
double ClockwiseDegrees(float radians);

}  // namespace kwz::platform
