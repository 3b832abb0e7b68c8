#include "Texture.h"

namespace kwz {

}  // namespace kwz
