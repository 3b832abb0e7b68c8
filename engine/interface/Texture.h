#pragma once
// Texture slots and texture drawing.
#include "Object.h"

namespace kwz {

class Texture {
 public:
  explicit Texture(ServiceKey) {}
};

}  // namespace kwz
