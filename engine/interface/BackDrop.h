#pragma once
// Backdrops.
#include "Object.h"

namespace kwz {

class BackDrop {
 public:
  explicit BackDrop(ServiceKey) {}
};

}  // namespace kwz
