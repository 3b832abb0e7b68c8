#include "Font.h"

namespace kwz {

}  // namespace kwz
