#pragma once
// Full-screen video playback.
#include "Object.h"

namespace kwz {

class Video {
 public:
  explicit Video(ServiceKey) {}
};

}  // namespace kwz
