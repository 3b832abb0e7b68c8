#include "SpriteAnimateDefine.h"

namespace kwz {

}  // namespace kwz
