#include "Scene.h"

namespace kwz {

}  // namespace kwz
