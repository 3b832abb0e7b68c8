#include "Bob.h"

namespace kwz {
Bob::Bob() = default;
}  // namespace kwz
