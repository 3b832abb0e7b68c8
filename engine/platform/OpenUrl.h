#pragma once
// Hands an address to the desktop's opener (xdg-open), detached from the program.
#include <string>

namespace kwz::platform {

// Starts the opener found on PATH for `url` and returns at once: the opener runs in a
// session of its own with no terminal, its output discarded, so an opener that fails (or
// a text-mode browser it falls back to) never writes to or reads from the program's
// terminal, and the program never waits for a browser. False when there is no opener or
// it cannot be started; whether it then finds a program for the address is not known.
bool OpenUrl(const std::string& url);

}  // namespace kwz::platform
