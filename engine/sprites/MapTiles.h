#pragma once
// What the sprite system asks of the tile map above it, without including its tables.
// The map provides it and the root binds it, as it binds the layers' accessors.
#include <cstdint>

#include <kwz210/Types.h>

namespace kwz {

// The texture slot, source cell and tile size of map tile number `tile`, for a sprite
// that takes its look from a tile. Raises error 9 when the map has no such tile.
KWZMapTileRect MapTileImage(int32_t tile);

}  // namespace kwz
