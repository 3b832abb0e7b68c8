#include "Map.h"

namespace kwz {

}  // namespace kwz
