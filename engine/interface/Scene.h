#pragma once
// The frame: Begin and Render bracket every frame.
#include "Object.h"

namespace kwz {

class Scene {
 public:
  explicit Scene(ServiceKey) {}
};

}  // namespace kwz
