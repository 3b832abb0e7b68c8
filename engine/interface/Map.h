#pragma once
// The tile map.
#include "Object.h"

namespace kwz {

class Map {
 public:
  explicit Map(ServiceKey) {}
};

}  // namespace kwz
