#include "root/EngineState.h"

#include "core/StateReset.h"
#include "root/LayerLinks.h"

namespace kwz {

EngineState::EngineState() { Core.Above = &LayerLinks(); }
EngineState::~EngineState() = default;

EngineState& Engine() {
  thread_local EngineState state;
  return state;
}

CoreState& State() { return Engine().Core; }
SpriteState& SpriteLayer() { return Engine().Sprites; }
MapLayerState& MapLayer() { return Engine().Maps; }

void ResetEngineState() {
  ResetMapTables();
  ResetSpriteTables();
  ResetCoreState();
}

}  // namespace kwz
