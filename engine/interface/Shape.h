#pragma once
// Lines, rectangles and circles.
#include "Object.h"

namespace kwz {

class Shape {
 public:
  Shape();
  explicit Shape(ServiceKey);
};

}  // namespace kwz
