#pragma once
// Sprite templates.
#include "Object.h"

namespace kwz {

class SpriteDefine {
 public:
  explicit SpriteDefine(ServiceKey) {}
};

}  // namespace kwz
