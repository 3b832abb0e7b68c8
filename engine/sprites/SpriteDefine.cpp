#include "SpriteDefine.h"

namespace kwz {

}  // namespace kwz
