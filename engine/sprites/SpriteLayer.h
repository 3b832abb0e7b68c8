#pragma once
// The sprite system's part of the calling thread's engine state. The root holds the whole
// state and defines the accessor; the sprite services and the layers above reach the
// sprite tables only through it.
#include "sprites/SpriteTables.h"

namespace kwz {

SpriteState& SpriteLayer();

// Puts the sprite tables, templates, paths, zones and effects back as a fresh thread
// finds them.
void ResetSpriteTables();

}  // namespace kwz
