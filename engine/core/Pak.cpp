#include "Pak.h"

namespace kwz {

}  // namespace kwz
