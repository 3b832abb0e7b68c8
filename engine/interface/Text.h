#pragma once
// System-font text.
#include "Object.h"

namespace kwz {

class Text {
 public:
  explicit Text(ServiceKey) {}
};

}  // namespace kwz
