#include "Sound.h"

namespace kwz {

}  // namespace kwz
