#pragma once
// Sprite movement engines and splines.
#include "Object.h"

namespace kwz {

class SpriteEngine {
 public:
  explicit SpriteEngine(ServiceKey) {}
};

}  // namespace kwz
