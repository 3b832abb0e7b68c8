#pragma once
// Inside the engine only: the two tests by which the input-driven engines read this
// frame's input snapshots.
#include <cstdint>

namespace kwz {

struct SpriteRecord;

// Whether key `key` (a DirectInput code 0..255) is down in this frame's keyboard
// snapshot; a code outside 0..255 raises error 9.
bool KeyIsDown(int32_t key);

// Whether the sprite's collision shape, as the collision tests see it, overlaps the
// rectangle of world pixels (x, y, width, height). An off sprite, or one whose collision
// is disabled, overlaps nothing.
bool SpriteOverlapsRect(const SpriteRecord& r, float x, float y, float width, float height);

}  // namespace kwz
