#include "Video.h"

namespace kwz {

}  // namespace kwz
