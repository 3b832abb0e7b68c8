/*
 * Overwrites next in place; when either is full screen or the frame sizes differ, next keeps its
 * own Place and Maximized.
 */
#include "platform/Display.h"

namespace kwz::platform {

void CarryWindowOver(const DisplayConfig& before, DisplayConfig& next) {
  next.Title = before.Title;
  next.Icon = before.Icon;
  if (before.Windowed && next.Windowed && before.Width == next.Width && before.Height == next.Height) {
    next.Place = before.Place;
    next.Maximized = before.Maximized;
  }
}

}  // namespace kwz::platform
