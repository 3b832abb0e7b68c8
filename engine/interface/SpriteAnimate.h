#pragma once
// Sprite animation modes and animation files.
#include "Object.h"

namespace kwz {

class SpriteAnimate {
 public:
  explicit SpriteAnimate(ServiceKey) {}
};

}  // namespace kwz
