#pragma once
// Sprite collision boxes and circles.
#include "Object.h"

namespace kwz {

class SpriteCollide {
 public:
  explicit SpriteCollide(ServiceKey) {}
};

}  // namespace kwz
