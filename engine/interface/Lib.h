#pragma once
// The utility library: random numbers, colours, steppers, angles, files and timing.
#include "Object.h"

namespace kwz {

class Lib {
 public:
  explicit Lib(ServiceKey) {}
};

}  // namespace kwz
