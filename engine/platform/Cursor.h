#pragma once
// The system's mouse cursor over the engine's window.
namespace kwz::platform {

// Shows or hides the system cursor; one call settles it, whatever came before.
void ShowSystemCursor(bool show);
// True while the system cursor is shown.
bool SystemCursorShown();

}  // namespace kwz::platform
