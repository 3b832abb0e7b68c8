#pragma once
// The per-tile effects shared by the map's drawing members: the oscillator step of each
// effect and the shake of a drawn tile.
#include "maps/MapState.h"

namespace kwz::tiles {

// Steps the scaling, rotation, alpha and animation of a tile, in that order. (centreX,
// centreY) is the tile's centre on screen, from which a tile aims at a sprite. False when
// a step cleared the tile: it is then neither stepped further nor drawn this frame.
bool StepEffects(MapTile& tile, float centreX, float centreY);

// Advances a drawn tile's shake; the offset of this frame's draw (0, 0 between shakes).
void Shake(MapTile& tile, float& dx, float& dy);

// Every effect stopped and the neutral look restored; the number and user values stay.
void ClearEffects(MapTile& tile);

}  // namespace kwz::tiles
