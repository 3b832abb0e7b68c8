#pragma once
// The sprite system's engine-wide tables: the sprite table and its user data, the
// animation, template and spline tables and the draw order.
#include <cstdint>
#include <string>
#include <vector>

namespace kwz {

struct SpriteRecord {
  int32_t Enabled = 0;
};

struct SpriteState {
  std::vector<SpriteRecord> Table;  // 1..Total (index 0 unused)
  int32_t Total = 0;
  int32_t SortCursor = 0;
};

}  // namespace kwz
