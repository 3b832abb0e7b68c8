#pragma once
// Inside the engine only: the cell of the engine cursor's animation frame.
#include <cstdint>

#include "core/CoreState.h"

namespace kwz {

// Shows a cell of the cursor's animation: its texture and the source position of the
// grid cell (cellX, cellY) from the animation's origin.
void SetCursorCell(CursorRecord& cursor, int32_t texture, int32_t cellX, int32_t cellY);

}  // namespace kwz
