#pragma once
// The display settings that InitDevice reads, and the display-mode queries.
#include "Object.h"

namespace kwz {

class Device {
 public:
  explicit Device(ServiceKey) {}
};

}  // namespace kwz
