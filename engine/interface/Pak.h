#pragma once
// Pak archives: password-protected, scrambled collections of files.
#include "Object.h"

namespace kwz {

class Pak {
 public:
  explicit Pak(ServiceKey) {}
};

}  // namespace kwz
