// Engines that pin a sprite to another one (LatchSprite): at a fixed offset (Latch), at
// an offset that drifts (LatchMove), or at an offset that turns with the other sprite's
// rotation (LatchRotate). The other sprite is read as it stands when this one is stepped.
#include <cmath>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

SpriteRecord& Record(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// The latched sprite with the one it holds on to checked first, so an index outside the
// table raises error 9 before anything is written.
SpriteRecord& StoreLatch(int32_t sprite, int32_t latchOn, int32_t code, float xoffset, float yoffset, float length) {
  Record(latchOn);
  SpriteRecord& r = Record(sprite);
  r.LatchSprite = latchOn;
  r.LatchXOffset = xoffset;
  r.LatchYOffset = yoffset;
  r.Length = length;
  r.EngineType = code;
  return r;
}

}  // namespace

EngineEnd StepLatch(SpriteRecord& r, float delta) {
  const SpriteRecord& l = Record(r.LatchSprite);
  if (l.Enabled == 0 || LengthRunsOut(r, delta)) return EngineEnd::TurnOff;
  // On the other sprite's whole pixel.
  r.X = std::floor(l.X) + r.LatchXOffset;
  r.Y = std::floor(l.Y) + r.LatchYOffset;
  r.DirectionCode = l.DirectionCode;
  return EngineEnd::Running;
}

EngineEnd StepLatchMove(SpriteRecord& r, float delta) {
  const SpriteRecord& l = Record(r.LatchSprite);
  // AnchorX, AnchorY hold the drift so far; the sprite is placed before the end tests.
  r.AnchorX = r.AnchorX + r.XDir * delta;
  r.AnchorY = r.AnchorY + r.YDir * delta;
  r.X = l.X + r.LatchXOffset + r.AnchorX;
  r.Y = l.Y + r.LatchYOffset + r.AnchorY;
  if (LengthRunsOut(r, delta) || l.Enabled == 0) return EngineEnd::TurnOff;
  return EngineEnd::Running;
}

EngineEnd StepLatchRotate(SpriteRecord& r, float delta) {
  const SpriteRecord& l = Record(r.LatchSprite);
  r.X = l.X;
  r.Y = l.Y;
  // The X offset is kept negated.
  AddTurnedOffset(r.X, r.Y, l.Rotate, -r.LatchXOffset, r.LatchYOffset);
  if (r.EngineParam1 == 1.0f) r.Rotate = l.Rotate;
  // No test of the other sprite being on: this one stays with it.
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

void SpriteEngine::LatchMove(int32_t Sprite, float XDir, float YDir, int32_t SpriteToLatchOn, float XOffset,
                             float YOffset, float Length) {
  SpriteRecord& r = StoreLatch(Sprite, SpriteToLatchOn, engine_code::LatchMove, XOffset, YOffset, Length);
  r.XDir = XDir;
  r.YDir = YDir;
  r.AnchorX = 0;
  r.AnchorY = 0;
  r.DirectionCode = DirectionCodeOfVelocity(XDir, YDir);
}

void SpriteEngine::Latch(int32_t Sprite, int32_t SpriteToLatchOn, float XOffset, float YOffset, float Length) {
  StoreLatch(Sprite, SpriteToLatchOn, engine_code::Latch, XOffset, YOffset, Length);
}

void SpriteEngine::LatchRotate(int32_t Sprite, int32_t SpriteToLatchOn, float XOffset, float YOffset,
                               bool RotateSprite, float Length) {
  SpriteRecord& r = StoreLatch(Sprite, SpriteToLatchOn, engine_code::LatchRotate, -XOffset, YOffset, Length);
  r.EngineParam1 = RotateSprite ? 1.0f : 0.0f;
}

}  // namespace kwz
