#include "Music.h"

namespace kwz {

}  // namespace kwz
