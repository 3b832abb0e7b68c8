#include "Starfield.h"

namespace kwz {

}  // namespace kwz
