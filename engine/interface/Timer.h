#pragma once
// Interval timers advanced by the frame.
#include "Object.h"

namespace kwz {

class Timer {
 public:
  explicit Timer(ServiceKey) {}
};

}  // namespace kwz
