#include "Timer.h"

namespace kwz {

}  // namespace kwz
