#include "Sprite.h"

namespace kwz {

}  // namespace kwz
