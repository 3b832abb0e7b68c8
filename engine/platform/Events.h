#pragma once
// The window-system event pump. Every window, keyboard, mouse and pad event is taken
// from the system here and handed to the listeners that the platform services register.

namespace kwz::platform {

// Handles every pending event once; safe to call before any window exists.
void PumpEvents();

}  // namespace kwz::platform
