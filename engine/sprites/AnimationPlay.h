#pragma once
// Inside the engine only: how a sprite takes up an entry of the animation table, shared by
// the play modes' setters and the frame step.
#include <algorithm>

#include "core/AnimationTable.h"
#include "sprites/SpriteTables.h"

namespace kwz {

// The cell size and sheet origin of the entry.
inline void TakeAnimGeometry(SpriteRecord& r, const AnimRecord& e) {
  r.SrcX = e.SrcX;
  r.SrcY = e.SrcY;
  r.Width = e.FrameWidth;
  r.Height = e.FrameHeight;
}

// Shows frame f of the entry. A position below the first frame (a negative speed, or a
// position set below 1) shows frame 1 rather than reading outside the entry.
inline void ShowAnimFrame(SpriteRecord& r, const AnimRecord& e, int32_t f) {
  f = std::clamp(f, e.Texture.kFirst, e.Texture.kLast);
  r.XFrame = e.XFrame[f];
  r.YFrame = e.YFrame[f];
  r.Texture = e.Texture[f];
}

// From its first frame.
inline void StartAnimation(SpriteRecord& r, const AnimRecord& e) {
  r.Position = 1.0f;
  TakeAnimGeometry(r, e);
  ShowAnimFrame(r, e, 1);
}

}  // namespace kwz
