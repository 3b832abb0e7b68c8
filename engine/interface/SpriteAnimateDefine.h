#pragma once
// Animation definitions.
#include "Object.h"

namespace kwz {

class SpriteAnimateDefine {
 public:
  explicit SpriteAnimateDefine(ServiceKey) {}
};

}  // namespace kwz
