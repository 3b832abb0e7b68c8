#pragma once
// The built-in explosion styles 1..90 (7 is not one).
#include <cstdint>

#include "sprites/EffectTables.h"

namespace kwz {

bool IsExplosionStyle(int32_t style);
// Fills the nodes, node count and running time of built-in style `style` at (x, y), with
// images, spreads and speeds scaled by sizeScale and every rate by speedScale.
void BuildExplosionStyle(ExplosionRecord& x, int32_t style, float xpos, float ypos, float sizeScale,
                         float speedScale);

}  // namespace kwz
