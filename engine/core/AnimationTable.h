#pragma once
// The animation definitions. The sprite system loads and plays them; the engine cursor
// plays them too, so the table lives with the core, below both.
#include <cstdint>
#include <string>

#include "core/Bool16.h"
#include "core/IndexedTable.h"

namespace kwz {

// One animation: up to 64 cells of texture sheets.
struct AnimRecord {
  std::string name;
  Bool16 Defined;
  int32_t SrcX = 0, SrcY = 0;
  int32_t FrameWidth = 0, FrameHeight = 0;
  int32_t AnimLength = 0;  // frames 1..AnimLength are meaningful
  IndexedArray<int32_t, 1, 64> Texture;
  IndexedArray<int32_t, 1, 64> XFrame;
  IndexedArray<int32_t, 1, 64> YFrame;
};

}  // namespace kwz
