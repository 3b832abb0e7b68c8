#include "root/EngineState.h"

#include "core/StateReset.h"
#include "root/LayerLinks.h"

namespace kwz {

EngineState::EngineState() { Core.Above = &LayerLinks(); }
EngineState::~EngineState() = default;

namespace {
// Local, so that each accessor reaches the thread's state in one step rather than through
// a call to the exported Engine(), which the hot paths would pay for on every use.
EngineState& ThreadState() {
  thread_local EngineState state;
  return state;
}
}  // namespace

EngineState& Engine() { return ThreadState(); }
CoreState& State() { return ThreadState().Core; }
SpriteState& SpriteLayer() { return ThreadState().Sprites; }
MapLayerState& MapLayer() { return ThreadState().Maps; }

void ResetEngineState() {
  ResetMapTables();
  ResetSpriteTables();
  ResetCoreState();
}

}  // namespace kwz
