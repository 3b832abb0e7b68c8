#pragma once
// Streamed music: one stream with run, pause, seek, volume, balance and a playlist.
#include "Object.h"

namespace kwz {

class Music {
 public:
  explicit Music(ServiceKey) {}
};

}  // namespace kwz
