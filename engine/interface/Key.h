#pragma once
// The keyboard: 256 key bytes in DirectInput key codes.
#include "Object.h"

namespace kwz {

class Key {
 public:
  explicit Key(ServiceKey) {}
};

}  // namespace kwz
