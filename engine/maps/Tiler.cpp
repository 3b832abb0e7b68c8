#include "Tiler.h"

namespace kwz {

}  // namespace kwz
