#pragma once
// Bitmap fonts: up to 16 fonts of glyph rectangles cut from textures.
#include "Object.h"

namespace kwz {

class Font {
 public:
  explicit Font(ServiceKey) {}
};

}  // namespace kwz
