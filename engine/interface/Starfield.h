#pragma once
// The starfield.
#include "Object.h"

namespace kwz {

class Starfield {
 public:
  explicit Starfield(ServiceKey) {}
};

}  // namespace kwz
