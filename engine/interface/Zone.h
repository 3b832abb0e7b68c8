#pragma once
// Zones: boxes and circles that sprites are tested against.
#include "Object.h"

namespace kwz {

class Zone {
 public:
  explicit Zone(ServiceKey) {}
};

}  // namespace kwz
