/*
 * Returns the calling thread's sprite state to its fresh condition.
 */
#include "sprites/SpriteLayer.h"

#include "core/StateReset.h"

namespace kwz {

void ResetSpriteTables() { Renew(SpriteLayer()); }

}  // namespace kwz
