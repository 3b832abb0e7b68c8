#pragma once
// Polygon sprites: free four-corner quads.
#include "Object.h"

namespace kwz {

class PolySprite {
 public:
  explicit PolySprite(ServiceKey) {}
};

}  // namespace kwz
