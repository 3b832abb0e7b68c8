#include "root/EngineState.h"

#include <memory>

#include "core/StateReset.h"
#include "root/LayerLinks.h"

namespace kwz {

EngineState::EngineState() { Core.Above = &LayerLinks(); }
EngineState::~EngineState() = default;

namespace {
// Every layer reaches the thread's state on each use, so the way there must be one load:
// a thread-local pointer in the initial-exec model, read straight from the thread block
// without the dynamic linker's lookup that a shared library's thread-locals otherwise
// cost, and without a constructor guard. The state itself is made on the heap on the
// thread's first use and destroyed with the thread: the library's thread block stays a
// few bytes, so that it can still be loaded late (dlopen) within the small static room
// the C library keeps for that.
[[gnu::tls_model("initial-exec")]] thread_local EngineState* current = nullptr;

[[gnu::noinline]] EngineState& FirstUse() {
  thread_local const std::unique_ptr<EngineState> owner = std::make_unique<EngineState>();
  current = owner.get();
  return *owner;
}

inline EngineState& ThreadState() {
  if (EngineState* state = current) [[likely]] return *state;
  return FirstUse();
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
