#include <kwz210/SpriteDefine.h>

#include <utility>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteTables.h"

namespace kwz {

bool SpriteDefine::Activate(int32_t Sprite, const std::string& name, float Xpos, float Ypos, bool Enabled) {
  SpriteState& sprites = SpriteLayer();
  if (sprites.DefineTotal() == 0) return false;
  const int32_t index = FindSpriteDefineIndex(name);
  if (index == 0) return false;
  const DefineRecord& d = sprites.DefineTable[index];

  // The reset runs on the old cell, so every size it derives is written again below.
  ResetSpriteRecord(Sprite);
  SpriteRecord& r = sprites.SpriteTable[Sprite];
  r.Y = Ypos;
  r.Enabled = 1;
  r.X = Xpos;
  r.Texture = d.Texture;
  r.SrcX = d.SrcX;
  r.SrcY = d.SrcY;
  r.Width = d.Width;
  r.Height = d.Height;
  r.OriginTopLeft = d.OriginTopLeft;
  r.XFrame = 0;
  r.YFrame = 0;
  // The map's movement box follows the template's cell, as after Sprite.Activate,
  // rather than the cell the sprite showed before.
  r.MoveAreaWidth = static_cast<float>(d.Width);
  r.MoveAreaHeight = static_cast<float>(d.Height);
  // Written straight into the record: the collision service reads these same fields.
  r.CollideAsCircle = !d.CollideAsBox;
  r.CollideXOffset = d.CollideXOffset;
  r.CollideYOffset = d.CollideYOffset;
  r.CollideWidth = static_cast<float>(d.CollideWidth);
  r.CollideHeight = static_cast<float>(d.CollideHeight);
  r.CollideRadius = static_cast<float>(d.CollideRadius);
  if (!Enabled) r.Enabled = 0;
  return true;
}

void SpriteDefine::Add(const std::string& name, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width,
                       int32_t Height, bool OriginTopLeft, bool CollideAsBox, float CollideXOffset,
                       float CollideYOffset, float CollideWidth, float CollideHeight, float CollideRadius) {
  DefineRecord d;
  d.name = name;
  d.Texture = Texture;
  d.SrcX = SrcX;
  d.SrcY = SrcY;
  d.Width = Width;
  d.Height = Height;
  d.OriginTopLeft = OriginTopLeft;
  d.CollideAsBox = CollideAsBox;
  d.CollideXOffset = CollideXOffset;
  d.CollideYOffset = CollideYOffset;
  d.CollideWidth = CollideWidth <= -1.0f ? Width : CLng(CollideWidth);
  d.CollideHeight = CollideHeight <= -1.0f ? Height : CLng(CollideHeight);
  if (CollideRadius > -1.0f) {
    d.CollideRadius = CLng(CollideRadius);
  } else if (CollideWidth > -1.0f) {
    d.CollideRadius = CLng(double{CollideWidth} / 2.0);
  } else {
    d.CollideRadius = CLng(Width / 2.0);
  }

  // The entry is complete before the table grows, so a failure adds nothing.
  SpriteState& sprites = SpriteLayer();
  const int32_t index = sprites.DefineTotal() + 1;
  sprites.DefineTable.Resize(index);
  sprites.DefineTable[index] = std::move(d);
}

}  // namespace kwz
