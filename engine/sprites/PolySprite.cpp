#include "PolySprite.h"

namespace kwz {

}  // namespace kwz
