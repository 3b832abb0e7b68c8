#include "Lib.h"

namespace kwz {

}  // namespace kwz
