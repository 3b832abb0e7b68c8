#pragma once
// Sprite templates: a named texture cell, origin rule and collision shape, stamped onto
// any sprite by name. The templates are engine-wide; the class keeps nothing of its own.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API SpriteDefine {
 public:
  explicit SpriteDefine(ServiceKey) {}

  // Resets the sprite, gives it the first template named `name` (ignoring case) at
  // (Xpos, Ypos) and switches it on unless Enabled is False. False, with the sprite
  // untouched, when no template has that name. A sprite outside the table raises error 9.
  bool Activate(int32_t Sprite, const std::string& name, float Xpos, float Ypos, bool Enabled = true);
  // Appends a template; names need not be unique (the first one added is the one found).
  // A collision size of -1 or below is not given: the box takes the cell size and the
  // radius half the collision width given, else half the cell width.
  void Add(const std::string& name, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
           bool OriginTopLeft = true, bool CollideAsBox = true, float CollideXOffset = 0, float CollideYOffset = 0,
           float CollideWidth = -1.0f, float CollideHeight = -1.0f, float CollideRadius = -1.0f);
};

}  // namespace kwz
