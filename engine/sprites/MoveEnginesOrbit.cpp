// Circles and swings around a centre: a target sprite (Orbit), a fixed point (the
// OrbitStill engines), a drifting point (OrbitMove), or a loop carried by the velocity
// itself (OrbitMoveXY). OrbitAngle is the phase in radians (0 right, pi/2 down), grown by
// OrbitRadiusSpeed per ms; the place is taken before the phase moves on.
#include <algorithm>
#include <cmath>

#include <kwz210/Numbers.h>
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// The centre that OrbitStillX and OrbitStillY take from the sprite's own position.
constexpr float kOwnPositionBelow = -10000.0f;

SpriteRecord& Record(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// The circle of every orbit setter; the phase is worked out before anything is written,
// so a start angle outside the angle tables raises error 9 and changes nothing.
void StoreCircle(SpriteRecord& r, int32_t code, float radius, float speed, float phase, int32_t dir) {
  r.EngineType = code;
  r.OrbitRadius = radius;
  r.OrbitRadiusSpeed = speed;
  r.OrbitAngle = phase;
  r.OrbitDir = dir;
}

int32_t TurningSign(bool positive) { return positive ? 1 : -1; }

// The OrbitStill engines: a centre given, or the sprite's own coordinate where the
// given one says so.
void StoreStill(int32_t sprite, int32_t code, float radius, float speed, int32_t dir, float length, float startAngle,
                float centreX, bool ownX, float centreY, bool ownY) {
  const float phase = WaveStartPhase(startAngle);
  SpriteRecord& r = Record(sprite);
  r.AnchorX = ownX ? r.X : centreX;
  r.AnchorY = ownY ? r.Y : centreY;
  StoreCircle(r, code, radius, speed, phase, dir);
  r.Length = length;
}

void StoreMovingOrbit(SpriteRecord& r, int32_t code, float radius, float speed, float xdir, float ydir, float xmin,
                      float ymin, float xmax, float ymax, bool orbitRight, float length) {
  StoreCircle(r, code, radius, speed, kFixedStartPhase, TurningSign(orbitRight));
  r.XDir = xdir;
  r.YDir = ydir;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.Length = length;
}

// Style 0 circle, 1 horizontal swing, 2 vertical swing: clamped, then rounded halves to
// even (1.5 gives 2); no number at all counts as 0.
int32_t OrbitStyleOf(float style) {
  const double clamped = std::clamp(std::isnan(style) ? 0.0 : double{style}, 0.0, 2.0);
  return static_cast<int32_t>(RoundHalfEven(clamped));
}

EngineEnd EndOfStillFrame(SpriteRecord& r, float delta) {
  AdvancePhase(r, delta);
  r.DirectionCode = DirectionCodeToPoint(r, r.AnchorX, r.AnchorY);
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

}  // namespace

EngineEnd StepOrbit(SpriteRecord& r, float delta) {
  const SpriteRecord& t = Record(r.TargetSprite);
  if (r.TurnOffWithTarget && t.Enabled == 0) return EngineEnd::TurnOff;
  // The target's stored position, not its centre.
  const float cx = t.X + r.OrbitXOffset;
  const float cy = t.Y + r.OrbitYOffset;
  r.X = r.OrbitStyle == 2 ? cx : CosPlace(r, cx);
  r.Y = r.OrbitStyle == 1 ? cy : UnsignedSinPlace(r, cy);
  AdvancePhase(r, delta);
  r.DirectionCode = DirectionCodeToSprite(r, t);
  // The radius changes by EngineParam6 each time the period EngineParam8 elapses.
  if (r.EngineParam7 > 0) {
    r.EngineParam7 = r.EngineParam7 - delta;
    if (r.EngineParam7 < 1) {
      r.OrbitRadius = r.OrbitRadius + r.EngineParam6;
      r.EngineParam7 = r.EngineParam8;
    }
  }
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepOrbitStill(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = UnsignedSinPlace(r, r.AnchorY);
  return EndOfStillFrame(r, delta);
}

EngineEnd StepOrbitStillX(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = r.AnchorY;
  return EndOfStillFrame(r, delta);
}

EngineEnd StepOrbitStillY(SpriteRecord& r, float delta) {
  r.X = r.AnchorX;
  r.Y = SinPlace(r, r.AnchorY);
  return EndOfStillFrame(r, delta);
}

EngineEnd StepOrbitMove(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = UnsignedSinPlace(r, r.AnchorY);
  AdvancePhase(r, delta);
  // The centre drifts after the place is taken; the sprite, not the centre, must stay
  // inside the box.
  r.AnchorX = r.AnchorX + r.XDir * delta;
  r.AnchorY = r.AnchorY + r.YDir * delta;
  if (OutsideBounds(r) || LengthRunsOut(r, delta)) return EngineEnd::TurnOff;
  return EngineEnd::Running;
}

EngineEnd StepOrbitMoveXY(SpriteRecord& r, float delta) {
  // A reversal every EngineParam2..EngineParam3 ms, drawn afresh each time, when asked.
  if (r.EngineParam1 > 0) {
    r.EngineParam1 = r.EngineParam1 - delta;
    if (r.EngineParam1 < 1) {
      r.EngineParam1 = RandomWhole(r.EngineParam2, r.EngineParam3);
      r.OrbitRadiusSpeed = -r.OrbitRadiusSpeed;
    }
  }
  // The radius is a speed here: the velocity of length OrbitRadius turns with the phase.
  const double a = r.OrbitAngle;
  r.X = static_cast<float>(r.X + std::cos(a) * r.OrbitDir * r.OrbitRadius * delta);
  r.Y = static_cast<float>(r.Y + std::sin(a) * r.OrbitRadius * delta);
  AdvancePhase(r, delta);
  MoveByVelocity(r, delta);
  if (LeftBoxUnlessWrapped(r) || LengthRunsOut(r, delta)) return EngineEnd::TurnOff;
  return EngineEnd::Running;
}

float SpriteEngine::OrbitRadiusSpeed(int32_t Sprite) const { return Record(Sprite).OrbitRadiusSpeed; }

void SpriteEngine::OrbitRadiusSpeed(int32_t Sprite, float value) { Record(Sprite).OrbitRadiusSpeed = value; }

void SpriteEngine::OrbitStillY(int32_t Sprite, float Radius, float OrbitSpeed, bool orbitdown, float Length,
                               float StartAngle, float Xpos, float Ypos) {
  StoreStill(Sprite, engine_code::OrbitStillY, Radius, OrbitSpeed, TurningSign(orbitdown), Length, StartAngle, Xpos,
             Xpos <= kOwnPositionBelow, Ypos, Ypos <= kOwnPositionBelow);
}

void SpriteEngine::OrbitStillX(int32_t Sprite, float Radius, float OrbitSpeed, bool OrbitRight, float Length,
                               float StartAngle, float Xpos, float Ypos) {
  // The swing's sign runs the other way from the other orbits'.
  StoreStill(Sprite, engine_code::OrbitStillX, Radius, OrbitSpeed, TurningSign(!OrbitRight), Length, StartAngle, Xpos,
             Xpos <= kOwnPositionBelow, Ypos, Ypos <= kOwnPositionBelow);
}

void SpriteEngine::OrbitStill(int32_t Sprite, float Radius, float OrbitSpeed, bool OrbitRight, float Length,
                              float StartAngle, float Xpos, float Ypos) {
  // A centre coordinate of 0 stands for the sprite's own.
  StoreStill(Sprite, engine_code::OrbitStill, Radius, OrbitSpeed, TurningSign(OrbitRight), Length, StartAngle, Xpos,
             Xpos == 0, Ypos, Ypos == 0);
}

void SpriteEngine::Orbit(int32_t Sprite, int32_t SpriteToOrbit, float Radius, float OrbitSpeed, float XOffset,
                         float YOffset, float Style, bool OrbitRight, float Length, float RadiusGrowth,
                         float RadiusGrowthSpeed, bool TurnOffWhenOrbitedIsOff, float StartAngle) {
  Record(SpriteToOrbit);
  const float phase = WaveStartPhase(StartAngle);
  SpriteRecord& r = Record(Sprite);
  StoreCircle(r, engine_code::Orbit, Radius, OrbitSpeed, phase, TurningSign(OrbitRight));
  r.TargetSprite = SpriteToOrbit;
  r.OrbitXOffset = XOffset;
  r.OrbitYOffset = YOffset;
  r.OrbitStyle = OrbitStyleOf(Style);
  r.Length = Length;
  r.EngineParam6 = RadiusGrowth;
  r.EngineParam7 = RadiusGrowthSpeed;
  r.EngineParam8 = RadiusGrowthSpeed;
  r.TurnOffWithTarget = TurnOffWhenOrbitedIsOff;
}

float SpriteEngine::OrbitRadius(int32_t Sprite) const { return Record(Sprite).OrbitRadius; }

void SpriteEngine::OrbitRadius(int32_t Sprite, float value) { Record(Sprite).OrbitRadius = value; }

void SpriteEngine::OrbitMoveXY(int32_t Sprite, float Radius, float OrbitSpeed, float XDir, float YDir, float XMin,
                               float YMin, float XMax, float YMax, bool OrbitRight, float Length, bool Wrap,
                               float RandomMovementLengthMin, float RandomMovementLengthMax) {
  SpriteRecord& r = Record(Sprite);
  const bool reverses = RandomMovementLengthMin > 0;
  const float first = reverses ? RandomWhole(RandomMovementLengthMin, RandomMovementLengthMax) : 0.0f;
  StoreMovingOrbit(r, engine_code::OrbitMoveXY, Radius, OrbitSpeed, XDir, YDir, XMin, YMin, XMax, YMax, OrbitRight,
                   Length);
  r.EngineParam1 = first;
  if (reverses) {
    r.EngineParam2 = RandomMovementLengthMin;
    r.EngineParam3 = RandomMovementLengthMax;
  }
  r.EngineWrap = Wrap;
}

void SpriteEngine::OrbitMove(int32_t Sprite, float Radius, float OrbitSpeed, float XDir, float YDir, float XMin,
                             float YMin, float XMax, float YMax, bool OrbitRight, float Length) {
  SpriteRecord& r = Record(Sprite);
  r.AnchorX = r.X;
  r.AnchorY = r.Y;
  StoreMovingOrbit(r, engine_code::OrbitMove, Radius, OrbitSpeed, XDir, YDir, XMin, YMin, XMax, YMax, OrbitRight,
                   Length);
}

}  // namespace kwz
