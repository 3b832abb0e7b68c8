#include "BackDrop.h"

namespace kwz {

}  // namespace kwz
