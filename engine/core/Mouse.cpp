#include "Mouse.h"

namespace kwz {

}  // namespace kwz
