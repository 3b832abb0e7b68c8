#pragma once
// The sprite table.
#include "Object.h"

namespace kwz {

class Sprite {
 public:
  explicit Sprite(ServiceKey) {}
};

}  // namespace kwz
