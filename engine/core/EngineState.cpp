/*
 * Keeps one engine state per thread, built on that thread's first call.
 */
#include "core/EngineState.h"

namespace kwz {

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

EngineState& State() {
  thread_local EngineState state;
  return state;
}

}  // namespace kwz
