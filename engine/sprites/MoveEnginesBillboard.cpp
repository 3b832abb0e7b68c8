// The billboards: a sprite comes in under a constant thrust (EngineParam1, EngineParam2)
// to a target coordinate (EngineParam3) on one axis, waits there Length ms, then leaves
// under the reversed thrust until it is outside its range on that axis. EngineState is
// the phase (0 arriving, 1 leaving) and EngineCounter the wait left.
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// A wait of exactly this ends the engine at the target, with the sprite left on.
constexpr float kStayForGood = -1.0f;

SpriteRecord& StoreBillboard(int32_t sprite, int32_t code, float xdir, float ydir, float thrustX, float thrustY,
                             float target, float targetDelay) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  r.XDir = xdir;
  r.YDir = ydir;
  r.EngineParam1 = thrustX;
  r.EngineParam2 = thrustY;
  r.EngineParam3 = target;
  r.Length = targetDelay;
  r.EngineType = code;
  r.DirectionCode = DirectionCodeOfVelocity(xdir, ydir);
  r.EngineCounter = 0;
  r.BillboardWaiting = false;
  r.EngineState = 0;
  return r;
}

// One frame on the axis of `onX`; only BillboardX keeps the waiting flag.
EngineEnd StepBillboard(SpriteRecord& r, float delta, bool onX) {
  if (r.EngineCounter > 0) {
    r.EngineCounter = r.EngineCounter - delta;
    if (r.EngineCounter < 1 && onX) r.BillboardWaiting = false;
    return EngineEnd::Running;
  }
  AccelerateByThrust(r, delta);
  MoveByVelocity(r, delta);
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  float& v = onX ? r.X : r.Y;
  const float dir = onX ? r.XDir : r.YDir;
  if (r.EngineState != 0) {
    const bool outside = onX ? (v < r.XMin || v > r.XMax) : (v < r.YMin || v > r.YMax);
    return outside ? EngineEnd::TurnOff : EngineEnd::Running;
  }
  // Arrived once it no longer heads toward the target: past it, stopped, or turned back
  // short of it by the thrust, which lands it on the target too.
  const float target = r.EngineParam3;
  if ((dir <= 0 && v < target) || (dir > 0 && v > target)) {
    v = target;
    r.EngineCounter = r.Length;
    if (onX) r.BillboardWaiting = true;
    r.XDir = 0;
    r.YDir = 0;
    r.EngineParam1 = -r.EngineParam1;
    r.EngineParam2 = -r.EngineParam2;
    r.EngineState = 1;
    if (r.Length == kStayForGood) return EngineEnd::Stop;
  }
  return EngineEnd::Running;
}

}  // namespace

EngineEnd StepBillboardX(SpriteRecord& r, float delta) { return StepBillboard(r, delta, true); }

EngineEnd StepBillboardY(SpriteRecord& r, float delta) { return StepBillboard(r, delta, false); }

bool SpriteEngine::IsBillboardWaiting(int32_t Sprite) const {
  return SpriteLayer().SpriteTable[Sprite].BillboardWaiting;
}

void SpriteEngine::BillboardX(int32_t Sprite, float XDir, float YDir, float ThrustXSpeed, float ThrustYSpeed,
                              float Xtarget, float TargetDelay, float XMin, float XMax) {
  SpriteRecord& r =
      StoreBillboard(Sprite, engine_code::BillboardX, XDir, YDir, ThrustXSpeed, ThrustYSpeed, Xtarget, TargetDelay);
  r.XMin = XMin;
  r.XMax = XMax;
}

void SpriteEngine::BillboardY(int32_t Sprite, float XDir, float YDir, float ThrustXSpeed, float ThrustYSpeed,
                              float Ytarget, float TargetDelay, float YMin, float YMax) {
  SpriteRecord& r =
      StoreBillboard(Sprite, engine_code::BillboardY, XDir, YDir, ThrustXSpeed, ThrustYSpeed, Ytarget, TargetDelay);
  r.YMin = YMin;
  r.YMax = YMax;
}

}  // namespace kwz
