#pragma once
// Particle emitters and explosions.
#include "Object.h"

namespace kwz {

class SpritePFX {
 public:
  explicit SpritePFX(ServiceKey) {}
};

}  // namespace kwz
