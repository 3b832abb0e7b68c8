#pragma once
// Sound effects in 64 slots.
#include "Object.h"

namespace kwz {

class Sound {
 public:
  explicit Sound(ServiceKey) {}
};

}  // namespace kwz
