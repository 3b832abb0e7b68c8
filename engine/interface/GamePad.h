#pragma once
// The first two game pads: axes, buttons and their latches.
#include "Object.h"

namespace kwz {

class GamePad {
 public:
  explicit GamePad(ServiceKey) {}
};

}  // namespace kwz
