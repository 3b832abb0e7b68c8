#include "Text.h"

namespace kwz {

}  // namespace kwz
