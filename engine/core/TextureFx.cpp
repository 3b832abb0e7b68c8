#include "TextureFx.h"

namespace kwz {

}  // namespace kwz
