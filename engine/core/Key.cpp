#include "Key.h"

namespace kwz {

}  // namespace kwz
