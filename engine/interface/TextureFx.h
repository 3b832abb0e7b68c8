#pragma once
// Texture effects: 64 oscillating quads.
#include "Object.h"

namespace kwz {

class TextureFx {
 public:
  explicit TextureFx(ServiceKey) {}
};

}  // namespace kwz
