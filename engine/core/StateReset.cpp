#include "core/StateReset.h"

#include "core/CoreState.h"

namespace kwz {

void ResetCoreState() {
  CoreState& s = State();
  // The link to the layers above is how the root put the state together, not state.
  const UpperLayers* above = s.Above;
  Renew(s);
  s.Above = above;
}

}  // namespace kwz
