#include "Device.h"

namespace kwz {

}  // namespace kwz
