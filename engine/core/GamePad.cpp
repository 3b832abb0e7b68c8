#include "GamePad.h"

namespace kwz {

}  // namespace kwz
