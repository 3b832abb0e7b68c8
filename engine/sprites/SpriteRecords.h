#pragma once
// Engine-wide procedures on the sprite records, shared by the sprite services.
#include <cstdint>
#include <string_view>

namespace kwz {

// Gives sprite record `sprite` its working defaults and clears its user values. Position,
// cell, texture, draw order and the on flag stay; the collision and movement boxes follow
// the cell size that is in the record now. A sprite outside the table raises error 9.
void ResetSpriteRecord(int32_t sprite);

// Raises error 9 unless every sprite of first..last lies in the table; an empty range
// (first past last) passes. Range members check first so a bad range writes nothing.
void CheckSpriteRange(int32_t first, int32_t last);

// The first template 1..DefineTotal whose name equals `name` ignoring case; 0 when none.
int32_t FindSpriteDefineIndex(std::string_view name);

// The first animation 1..AnimTotal whose name equals `name` ignoring case; 0 when none.
int32_t FindAnimIndex(std::string_view name);

// The sprites switched on (Enabled above 0).
int32_t CountEnabledSprites();

}  // namespace kwz
