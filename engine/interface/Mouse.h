#pragma once
// The mouse: position, clamp box, buttons, wheel, the engine-drawn cursor and hit tests.
#include "Object.h"

namespace kwz {

class Mouse {
 public:
  explicit Mouse(ServiceKey) {}
};

}  // namespace kwz
