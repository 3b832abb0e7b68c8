// The straight-line engine (code 1) and its three setters.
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

// The jitter of a shot: a whole number of degrees from -Diff to +2 x Diff.
int32_t ShotJitter(float diff) { return RandomRange(CLng(-diff), CLng(2.0 * diff)); }

// Brings an angle plus its jitter back toward 0..360, once each way; 360 stays 360.
float WrapShotAngle(float a) {
  if (a < 0) a += 360;
  if (a > 360) a -= 360;
  return a;
}

// The velocity of speed `velocity` along compass degree `degrees`.
void AimVelocity(SpriteRecord& r, double degrees, float velocity) {
  double b = degrees + 270;
  if (b > 360) b -= 360;
  const double radians = b * State().Pi / 180.0;
  r.XDir = static_cast<float>(std::cos(radians) * velocity);
  r.YDir = static_cast<float>(std::sin(radians) * velocity);
}

void StoreShotBox(SpriteRecord& r, float xmin, float ymin, float xmax, float ymax, float length) {
  r.EngineType = engine_code::Straight;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.Length = length;
  // A shot is spent when its Length runs out.
  r.EngineState = 1;
}

}  // namespace

void StartStraightLine(SpriteRecord& r, float xdir, float ydir, float xmin, float ymin, float xmax, float ymax,
                       float length) {
  r.XDir = xdir;
  r.YDir = ydir;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.EngineType = engine_code::Straight;
  r.DirectionCode = DirectionCodeOfVelocity(xdir, ydir);
  r.Length = length;
}

EngineEnd StepStraightLine(SpriteRecord& r, float delta) {
  MoveByVelocity(r, delta);
  if (OutsideBounds(r)) return EngineEnd::TurnOff;
  if (LengthRunsOut(r, delta)) return r.EngineState == 1 ? EngineEnd::TurnOff : EngineEnd::Stop;
  return EngineEnd::Running;
}

float SpriteEngine::ShootSprite(int32_t Sprite, int32_t SpriteToShoot, float Velocity, float XMin, float YMin,
                                float XMax, float YMax, float Length, float Diff) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  const float base = AngleToSprite(Sprite, SpriteToShoot);
  // The angle toward a sprite is already whole, so it is used as it is, unwrapped.
  const float a = WrapShotAngle(base + static_cast<float>(ShotJitter(Diff)));
  r.DirectionCode = AngleTableEntry(State().DirectionIndexTable, RoundHalfEven(a));
  AimVelocity(r, a, Velocity);
  StoreShotBox(r, XMin, YMin, XMax, YMax, Length);
  return a;
}

float SpriteEngine::Shoot(int32_t Sprite, float Angle, float Velocity, float XMin, float YMin, float XMax,
                          float YMax, float Length, float Diff) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  const CoreState& state = State();
  const float a = WrapShotAngle(Angle + static_cast<float>(ShotJitter(Diff)));
  const int32_t whole = AngleTableEntry(state.DegreeWrapTable, RoundHalfEven(a));
  r.DirectionCode = AngleTableEntry(state.DirectionIndexTable, whole);
  AimVelocity(r, whole, Velocity);
  StoreShotBox(r, XMin, YMin, XMax, YMax, Length);
  return a;
}

void SpriteEngine::Move(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                        float Length) {
  StartStraightLine(SpriteLayer().SpriteTable[Sprite], XDir, YDir, XMin, YMin, XMax, YMax, Length);
}

}  // namespace kwz
