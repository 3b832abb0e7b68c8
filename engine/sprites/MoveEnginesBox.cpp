// Constant-velocity engines that keep to a box by bouncing or wrapping, the endless
// repeat engines, and the point-seeking MoveToXY.
#include <cmath>

#include <kwz210/Numbers.h>
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

SpriteRecord& StoreVelocityAndBox(int32_t sprite, int32_t code, float xdir, float ydir, float xmin, float ymin,
                                  float xmax, float ymax) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  r.EngineType = code;
  r.XDir = xdir;
  r.YDir = ydir;
  StoreBox(r, xmin, ymin, xmax, ymax);
  return r;
}

// The two repeat engines differ only in the axis that wraps.
void StoreRepeat(int32_t sprite, int32_t code, float xdir, float ydir, float xmin, float ymin, float xmax, float ymax,
                 bool wrap) {
  SpriteRecord& r = StoreVelocityAndBox(sprite, code, xdir, ydir, xmin, ymin, xmax, ymax);
  r.EngineWrap = wrap;
  r.DirectionCode = DirectionCodeOfVelocity(xdir, ydir);
}

// A move past one of the bounds reverses the velocity and is taken back.
void ReverseOutside(float& v, float& dir, float low, float high, float delta) {
  if (v < low || v > high) {
    dir = -dir;
    v = v + dir * delta;
  }
}

// Past the target along the direction of travel counts as on it.
void HoldAtTarget(float& v, float dir, float target) {
  if ((dir > 0 && v > target) || (dir < 0 && v < target)) v = target;
}

}  // namespace

float RandomWhole(float low, float high) { return static_cast<float>(RandomRange(CLng(low), CLng(high))); }

EngineEnd StepPong(SpriteRecord& r, float delta) {
  MoveByVelocity(r, delta);
  ReverseOutside(r.X, r.XDir, r.XMin, r.XMax, delta);
  ReverseOutside(r.Y, r.YDir, r.YMin, r.YMax, delta);
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepWrap(SpriteRecord& r, float delta) {
  MoveByVelocity(r, delta);
  WrapIntoBox(r);
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepMoveYRepeat(SpriteRecord& r, float delta) {
  MoveByVelocity(r, delta);
  if (WrapIntoRange(r.Y, r.YMin, r.YMax) && !r.EngineWrap) r.X = RandomWhole(r.XMin, r.XMax);
  return EngineEnd::Running;
}

EngineEnd StepMoveXRepeat(SpriteRecord& r, float delta) {
  MoveByVelocity(r, delta);
  if (WrapIntoRange(r.X, r.XMin, r.XMax) && !r.EngineWrap) r.Y = RandomWhole(r.YMin, r.YMax);
  return EngineEnd::Running;
}

EngineEnd StepMoveToXY(SpriteRecord& r, float delta) {
  // Re-aimed from the sprite's own position every frame, so a moved target is followed.
  const float heading = GetAngleDeg(r.X, r.Y, r.TargetX, r.TargetY);
  SetDirectionVector(heading, r.EngineParam1);
  r.XDir = State().DirectionX;
  r.YDir = State().DirectionY;
  MoveByVelocity(r, delta);
  HoldAtTarget(r.X, r.XDir, r.TargetX);
  HoldAtTarget(r.Y, r.YDir, r.TargetY);
  if (std::floor(r.X) == std::floor(r.TargetX) && std::floor(r.Y) == std::floor(r.TargetY)) {
    r.X = r.TargetX;
    r.Y = r.TargetY;
    return EngineEnd::Stop;
  }
  return EngineEnd::Running;
}

void SpriteEngine::Pong(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                        float Length) {
  StoreVelocityAndBox(Sprite, engine_code::Pong, XDir, YDir, XMin, YMin, XMax, YMax).Length = Length;
}

void SpriteEngine::MoveToXY(int32_t Sprite, float Xpos, float Ypos, float Velocity) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.EngineType = engine_code::MoveToXY;
  r.TargetX = Xpos;
  r.TargetY = Ypos;
  r.EngineParam1 = Velocity;
  // No velocity is stored yet: the code is that of the velocity the sprite already has.
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
}

void SpriteEngine::Wrap(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                        float Length) {
  SpriteRecord& r = StoreVelocityAndBox(Sprite, engine_code::Wrap, XDir, YDir, XMin, YMin, XMax, YMax);
  r.Length = Length;
  r.DirectionCode = DirectionCodeOfVelocity(XDir, YDir);
}

void SpriteEngine::MoveYRepeat(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                               bool Wrap) {
  StoreRepeat(Sprite, engine_code::MoveYRepeat, XDir, YDir, XMin, YMin, XMax, YMax, Wrap);
}

void SpriteEngine::MoveXRepeat(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                               bool Wrap) {
  StoreRepeat(Sprite, engine_code::MoveXRepeat, XDir, YDir, XMin, YMin, XMax, YMax, Wrap);
}

}  // namespace kwz
