// The mouse's hit tests against the sprite table.
#include <kwz210/Mouse.h>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// The point box (x, y, w, h) against one sprite's collision area. A box area is scaled
// by the sprite's scales and, for a centred sprite, placed around its position; a circle
// sits on the sprite's position, its offsets unused.
bool IsPointOverSprite(int32_t sprite, float x, float y, float w, float h) {
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  if (r.Enabled <= 0 || !r.CollideEnabled) return false;
  const double s = r.Scaled;
  if (r.CollideAsCircle) return CollideCircleBox(r.X, r.Y, static_cast<float>(r.CollideRadius * s), x, y, w, h);
  const double sx = r.XScaled, sy = r.YScaled;
  double left = static_cast<double>(r.CollideXOffset) + r.X;
  double top = static_cast<double>(r.CollideYOffset) + r.Y;
  if (!r.OriginTopLeft) {
    left -= r.Width * sx * s / 2;
    top -= r.Height * sy * s / 2;
  }
  const double width = r.CollideWidth * sx * s;
  const double height = r.CollideHeight * sy * s;
  return CollideBoxes(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                      static_cast<float>(height), x, y, w, h);
}

int32_t FirstSpriteAt(int64_t first, int64_t last, float x, float y) {
  for (int64_t i = first; i <= last; ++i) {
    if (IsPointOverSprite(static_cast<int32_t>(i), x, y, 1, 1)) return static_cast<int32_t>(i);
  }
  return 0;
}

}  // namespace

int32_t Mouse::IsOverSprite() {
  const auto& s = State();
  // The mouse in the map view's own pixels, then moved by the camera into the world.
  const float x = static_cast<float>(static_cast<double>(s.MouseX) - s.MapView.ScreenX + s.MapView.X);
  const float y = static_cast<float>(static_cast<double>(s.MouseY) - s.MapView.ScreenY + s.MapView.Y);
  return FirstSpriteAt(1, SpriteLayer().SpriteTotal(), x, y);
}

int32_t Mouse::IsOverSpriteRange(int32_t StartSprite, int32_t EndSprite) {
  const auto& s = State();
  return FirstSpriteAt(StartSprite, EndSprite, s.MapView.X + s.MouseX, s.MapView.Y + s.MouseY);
}

}  // namespace kwz
