#include "SpritePFX.h"

namespace kwz {

}  // namespace kwz
