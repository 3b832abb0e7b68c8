#include "SpriteCollide.h"

namespace kwz {

}  // namespace kwz
