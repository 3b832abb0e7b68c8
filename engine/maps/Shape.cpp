#include "Shape.h"

namespace kwz {
Shape::Shape() = default;
Shape::Shape(ServiceKey) {}

}  // namespace kwz
