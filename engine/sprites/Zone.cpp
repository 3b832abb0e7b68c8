#include "Zone.h"

namespace kwz {

}  // namespace kwz
