#pragma once
// Tilers.
#include "Object.h"

namespace kwz {

class Tiler {
 public:
  explicit Tiler(ServiceKey) {}
};

}  // namespace kwz
