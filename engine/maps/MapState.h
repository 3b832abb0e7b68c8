#pragma once
// The one engine-wide tile map.
#include <cstdint>

namespace kwz {

struct MapState {
  bool Active = false;
  float X = 0, Y = 0;
  int32_t ScreenX = 0, ScreenY = 0;
};

}  // namespace kwz
