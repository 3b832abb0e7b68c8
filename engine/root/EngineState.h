#pragma once
// The one engine state of a thread, put together from the parts of the layers: the
// core's, the sprite system's and the tile-map layer's. Each layer reaches its own part
// (and those below) through its accessor (State(), SpriteLayer(), MapLayer()), which the
// root defines here; only the root sees the whole. One state per thread that uses the
// library; the game's one thread has exactly one.
#include "core/CoreState.h"
#include "maps/MapLayer.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

struct EngineState {
  EngineState();
  ~EngineState();
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  CoreState Core;
  SpriteState Sprites;
  MapLayerState Maps;
};

// The whole engine state of the calling thread.
EngineState& Engine();

// Puts every part back as a fresh thread finds it: the upper layers' first, since they
// name the core's textures.
void ResetEngineState();

}  // namespace kwz
