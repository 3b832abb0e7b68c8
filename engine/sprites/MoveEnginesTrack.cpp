// Engines that follow a target: Track steps toward a sprite at a fixed speed per axis;
// the TrackI family accelerates toward it and overshoots like a spring; the Chase family
// heads straight for it at a constant speed, ChaseC with a sway on each axis. Every one
// aims at the centre of the target as it stands when the follower is stepped.
#include <cmath>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

SpriteRecord& Record(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

const SpriteRecord& TargetOf(const SpriteRecord& r) { return Record(r.TargetSprite); }

// The follower with its target checked first, so a target outside the table raises
// error 9 before anything is written.
SpriteRecord& FollowerOf(int32_t sprite, int32_t target) {
  Record(target);
  SpriteRecord& r = Record(sprite);
  r.TargetSprite = target;
  return r;
}

// One axis of the TrackI integrator: the speed grows toward the target by `accel` per ms,
// held within -cap..cap, and is kept unchanged while the centres line up.
void Accelerate(float& speed, float accel, float cap, float own, float target, float delta) {
  if (target > own) {
    speed = speed + accel * delta;
    if (speed > cap) speed = cap;
  } else if (target < own) {
    speed = speed - accel * delta;
    if (speed < -cap) speed = -cap;
  }
}

void StepTrackISpeeds(SpriteRecord& r, float delta) {
  const SpriteRecord& t = TargetOf(r);
  const float cx = CentreX(r), cy = CentreY(r);
  Accelerate(r.EngineParam1, r.EngineParam2, r.EngineParam3, cx, CentreX(t), delta);
  r.X = r.X + r.EngineParam1 * delta;
  Accelerate(r.EngineParam4, r.EngineParam5, r.EngineParam6, cy, CentreY(t), delta);
  r.Y = r.Y + r.EngineParam4 * delta;
}

// XDir, YDir: Velocity (EngineParam1) along the whole compass degree from the sprite's
// centre toward (tx, ty); coincident centres head straight up.
void HeadFor(SpriteRecord& r, float tx, float ty) {
  SetDirectionVector(GetAngleDeg(CentreX(r), CentreY(r), tx, ty), r.EngineParam1);
  r.XDir = State().DirectionX;
  r.YDir = State().DirectionY;
}

// A triangle wave: the sway moves by its rate per ms and, past either limit, is held
// there while the rate turns round. A value on the limit is kept without turning.
void Sway(float& sway, float& rate, float limit, float delta) {
  sway = sway + rate * delta;
  if (sway < -limit) {
    sway = -limit;
    rate = -rate;
  } else if (sway > limit) {
    sway = limit;
    rate = -rate;
  }
}

// The ChaseC step toward (tx, ty) up to its Length countdown, which stops the engine.
EngineEnd StepSwayingChase(SpriteRecord& r, float tx, float ty, float delta) {
  HeadFor(r, tx, ty);
  Sway(r.EngineParam6, r.EngineParam2, r.EngineParam3, delta);
  Sway(r.EngineParam7, r.EngineParam4, r.EngineParam5, delta);
  r.X = r.X + (r.XDir + r.EngineParam6) * delta;
  r.Y = r.Y + (r.YDir + r.EngineParam7) * delta;
  if (LeftBoxUnlessWrapped(r)) return EngineEnd::TurnOff;
  return LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running;
}

// The chasers give up when their target goes off, if told to: also in the frame in which
// Length stopped them.
EngineEnd EndWithTarget(const SpriteRecord& r, EngineEnd end) {
  if (end != EngineEnd::TurnOff && r.EngineFlag && TargetOf(r).Enabled == 0) return EngineEnd::TurnOff;
  return end;
}

void StoreTrackI(int32_t sprite, int32_t target, int32_t code, float xstart, float xspeed, float xmax, float ystart,
                 float yspeed, float ymax) {
  SpriteRecord& r = FollowerOf(sprite, target);
  r.EngineParam1 = xstart;
  r.EngineParam2 = xspeed;
  r.EngineParam3 = xmax;
  r.EngineParam4 = ystart;
  r.EngineParam5 = yspeed;
  r.EngineParam6 = ymax;
  r.EngineType = code;
}

void StoreSwayingChase(SpriteRecord& r, int32_t code, float velocity, float xdiff, float ydiff, float maxXDiff,
                       float maxYDiff, float xmin, float ymin, float xmax, float ymax, float length, bool wrap) {
  r.EngineParam1 = velocity;
  r.EngineParam2 = xdiff;
  r.EngineParam3 = maxXDiff;
  r.EngineParam4 = ydiff;
  r.EngineParam5 = maxYDiff;
  r.EngineParam6 = 0;
  r.EngineParam7 = 0;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.Length = length;
  r.EngineWrap = wrap;
  r.EngineType = code;
}

}  // namespace

EngineEnd StepTrack(SpriteRecord& r, float delta) {
  const SpriteRecord& t = TargetOf(r);
  const float cx = CentreX(r), cy = CentreY(r), tx = CentreX(t), ty = CentreY(t);
  // Whole steps on each axis that does not line up yet; no clamp at the target, so a
  // sprite that cannot land on it exactly keeps stepping across it.
  const float sx = tx > cx ? 1.0f : (tx < cx ? -1.0f : 0.0f);
  const float sy = ty > cy ? 1.0f : (ty < cy ? -1.0f : 0.0f);
  if (sx != 0) r.X = r.X + sx * r.XDir * delta;
  if (sy != 0) r.Y = r.Y + sy * r.YDir * delta;
  if (sx != 0 || sy != 0) r.DirectionCode = DirectionCodeOfSigns(sx, sy);
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepTrackI(SpriteRecord& r, float delta) {
  StepTrackISpeeds(r, delta);
  r.DirectionCode = DirectionCodeToSprite(r, TargetOf(r));
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepTrackIWrap(SpriteRecord& r, float delta) {
  StepTrackISpeeds(r, delta);
  WrapIntoBox(r);
  return EngineEnd::Running;
}

EngineEnd StepTrackIBoundry(SpriteRecord& r, float delta) {
  StepTrackISpeeds(r, delta);
  if (OutsideBounds(r) || TargetOf(r).Enabled == 0) return EngineEnd::TurnOff;
  return EngineEnd::Running;
}

EngineEnd StepChase(SpriteRecord& r, float delta) {
  const SpriteRecord& t = TargetOf(r);
  HeadFor(r, CentreX(t), CentreY(t));
  MoveByVelocity(r, delta);
  if (OutsideBounds(r)) return EngineEnd::TurnOff;
  return EndWithTarget(r, LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running);
}

EngineEnd StepChaseC(SpriteRecord& r, float delta) {
  const SpriteRecord& t = TargetOf(r);
  return EndWithTarget(r, StepSwayingChase(r, CentreX(t), CentreY(t), delta));
}

EngineEnd StepChaseCToXY(SpriteRecord& r, float delta) { return StepSwayingChase(r, r.TargetX, r.TargetY, delta); }

void SpriteEngine::Track(int32_t Sprite, int32_t SpriteToTrack, float XDir, float YDir, float Length) {
  SpriteRecord& r = FollowerOf(Sprite, SpriteToTrack);
  r.XDir = XDir;
  r.YDir = YDir;
  r.Length = Length;
  r.EngineType = engine_code::Track;
}

void SpriteEngine::ChaseC(int32_t Sprite, int32_t SpriteToChase, float Velocity, float XDiffSpeed, float YDiffSpeed,
                          float MaxXDiffSpeed, float MaxYDiffSpeed, float XMin, float YMin, float XMax, float YMax,
                          float Length, bool TurnOffIfSpriteToChaseIsOff, bool Wrap) {
  SpriteRecord& r = FollowerOf(Sprite, SpriteToChase);
  StoreSwayingChase(r, engine_code::ChaseC, Velocity, XDiffSpeed, YDiffSpeed, MaxXDiffSpeed, MaxYDiffSpeed, XMin, YMin,
                    XMax, YMax, Length, Wrap);
  r.EngineFlag = TurnOffIfSpriteToChaseIsOff;
}

void SpriteEngine::ChaseCToXY(int32_t Sprite, float Xpos, float Ypos, float Velocity, float XDiffSpeed,
                              float YDiffSpeed, float MaxXDiffSpeed, float MaxYDiffSpeed, float XMin, float YMin,
                              float XMax, float YMax, float Length, bool Wrap) {
  SpriteRecord& r = Record(Sprite);
  r.TargetX = Xpos;
  r.TargetY = Ypos;
  StoreSwayingChase(r, engine_code::ChaseCToXY, Velocity, XDiffSpeed, YDiffSpeed, MaxXDiffSpeed, MaxYDiffSpeed, XMin,
                    YMin, XMax, YMax, Length, Wrap);
  r.EngineFlag = false;
}

void SpriteEngine::Chase(int32_t Sprite, int32_t SpriteToChase, float Velocity, float XMin, float YMin, float XMax,
                         float YMax, float Length, bool TurnOffIfSpriteToChaseIsOff) {
  SpriteRecord& r = FollowerOf(Sprite, SpriteToChase);
  r.EngineParam1 = Velocity;
  StoreBox(r, XMin, YMin, XMax, YMax);
  r.Length = Length;
  r.EngineFlag = TurnOffIfSpriteToChaseIsOff;
  r.EngineType = engine_code::Chase;
}

void SpriteEngine::TrackIBoundry(int32_t Sprite, int32_t SpriteToTrack, float XSpeedStart, float XSpeed,
                                 float XSpeedMax, float YSpeedStart, float YSpeed, float YSpeedMax, float XMin,
                                 float YMin, float XMax, float YMax) {
  StoreTrackI(Sprite, SpriteToTrack, engine_code::TrackIBoundry, XSpeedStart, XSpeed, XSpeedMax, YSpeedStart, YSpeed,
              YSpeedMax);
  StoreBox(Record(Sprite), XMin, YMin, XMax, YMax);
}

void SpriteEngine::TrackIWrap(int32_t Sprite, int32_t SpriteToTrack, float XSpeedStart, float XSpeed, float XSpeedMax,
                              float YSpeedStart, float YSpeed, float YSpeedMax, float XMin, float YMin, float XMax,
                              float YMax) {
  StoreTrackI(Sprite, SpriteToTrack, engine_code::TrackIWrap, XSpeedStart, XSpeed, XSpeedMax, YSpeedStart, YSpeed,
              YSpeedMax);
  StoreBox(Record(Sprite), XMin, YMin, XMax, YMax);
}

void SpriteEngine::TrackI(int32_t Sprite, int32_t SpriteToTrack, float XSpeed, float XSpeedMax, float YSpeed,
                          float YSpeedMax, float Length) {
  StoreTrackI(Sprite, SpriteToTrack, engine_code::TrackI, 0, XSpeed, XSpeedMax, 0, YSpeed, YSpeedMax);
  Record(Sprite).Length = Length;
}

}  // namespace kwz
