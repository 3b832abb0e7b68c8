/*
 * Both functions go through SDL_ShowCursor, whose SDL_QUERY argument reads the state without
 * changing it.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace kwz::platform {

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool SystemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

}  // namespace kwz::platform
