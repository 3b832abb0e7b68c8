#pragma once
// The frame's step of the interval timers.

namespace kwz {

// Adds the milliseconds since the last advance to every timer in use.
void AdvanceTimers();

}  // namespace kwz
