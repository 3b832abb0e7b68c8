// Engines that pin a sprite to another one (LatchSprite): at a fixed offset (Latch), at
// an offset that drifts (LatchMove), or at an offset that turns with the other sprite's
// rotation (LatchRotate). The other sprite is read as it stands when this one is stepped.
#include <cmath>

#include "SpriteEngine.h"
#include "core/EngineState.h"
#include "core/Globals.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"

namespace kwz {

namespace {

SpriteRecord& Record(int32_t sprite) { return State().Sprites.SpriteTable[sprite]; }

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

// A rotation as a compass angle 0..360 (below 360), so the offsets' angles stay inside
// the direction tables whatever rotation the other sprite has been given.
float WholeTurn(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

// Adds the offset `length` along compass angle `degrees` to the position.
void AddOffset(SpriteRecord& r, float degrees, float length) {
  SetDirectionVector(degrees, length);
  r.X = r.X + State().DirectionX;
  r.Y = r.Y + State().DirectionY;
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
  const float turn = WholeTurn(l.Rotate);
  r.X = l.X;
  r.Y = l.Y;
  // The X offset (kept negated) lies a quarter turn back from the rotation, the Y offset
  // half a turn on: at rotation 0 they point right and down, and both turn clockwise.
  AddOffset(r, turn >= 91 ? turn - 90 : turn + 270, r.LatchXOffset);
  AddOffset(r, turn >= 181 ? turn - 180 : turn + 180, r.LatchYOffset);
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
                               const bool& RotateSprite, float Length) {
  SpriteRecord& r = StoreLatch(Sprite, SpriteToLatchOn, engine_code::LatchRotate, -XOffset, YOffset, Length);
  r.EngineParam1 = RotateSprite ? 1.0f : 0.0f;
}

}  // namespace kwz
