#include "SpriteEngine.h"

namespace kwz {

}  // namespace kwz
