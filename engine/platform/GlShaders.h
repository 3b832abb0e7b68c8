#pragma once
// Inside the platform layer only: the two programs of the OpenGL display. Sprites:
// frame-pixel positions, texture coordinates and a packed colour that modulates the
// texel. Present: the frame texture over the viewport, every colour times the gamma.
#include "platform/GlFunctions.h"

namespace kwz::platform {

// Where the sprite program takes its vertex attributes.
enum GlAttribute : GLuint { kGlPosition = 0, kGlTexCoord = 1, kGlColor = 2 };

struct GlSpriteProgram {
  GlObject Program;
  // Together they map the target's pixels to -1..1: 2 / its size (negative for y in
  // the frame, whose rows count from the bottom) and where pixel 0 lands.
  GLint Scale = -1;
  GLint Origin = -1;
};

struct GlPresentProgram {
  GlObject Program;
  GLint Gamma = -1;
};

// Both throw std::runtime_error with the driver's log when a shader is refused.
GlSpriteProgram MakeSpriteProgram(const GlFunctions& gl);
GlPresentProgram MakePresentProgram(const GlFunctions& gl);

}  // namespace kwz::platform
