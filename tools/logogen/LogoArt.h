#pragma once
// The engine's logo: a glowing ring and hexagon around the lettering "kwz", the version
// "210" in gold beneath, and "ENGINE" along the foot. Everything is drawn from fixed
// numbers, so the picture is the same on every build.
#include <cairo.h>

namespace logogen {

// The side of the square picture in pixels.
inline constexpr int kLogoSize = 256;

// Draws the whole logo over the square of kLogoSize at the origin of cr.
void DrawLogo(cairo_t* cr);

}  // namespace logogen
