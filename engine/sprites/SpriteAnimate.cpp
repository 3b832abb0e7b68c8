#include "SpriteAnimate.h"

namespace kwz {

}  // namespace kwz
