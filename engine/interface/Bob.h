#pragma once
// A free-standing textured quad.
#include "Object.h"

namespace kwz {

class Bob {
 public:
  Bob();
};

}  // namespace kwz
