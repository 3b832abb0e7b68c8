#include "core/StateReset.h"

#include <utility>

#include "core/EngineState.h"

namespace kwz {

namespace {
// Swaps a fresh part in, so that the old one is destroyed member by member in reverse, as
// at the end of a thread, and never seen half reset.
template <class Part>
void Renew(Part& part) {
  Part old;
  std::swap(part, old);
}
}  // namespace

void ResetCoreState() { Renew(static_cast<CoreState&>(State())); }

void ResetSpriteTables() { Renew(State().Sprites); }

void ResetMapTables() {
  EngineState& s = State();
  Renew(s.Maps);
  Renew(s.Backgrounds);
  s.StarfieldReady = false;
}

void ResetEngineState() {
  ResetMapTables();
  ResetSpriteTables();
  ResetCoreState();
}

}  // namespace kwz
