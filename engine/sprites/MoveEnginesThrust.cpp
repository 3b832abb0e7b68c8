// Engines under a constant acceleration, and the one-axis bouncing balls.
#include <cmath>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// Stores the start velocity, the acceleration (in EngineParam1, EngineParam2), the box
// and Length of the three thrust engines.
void StoreThrust(int32_t sprite, int32_t code, float startX, float startY, float thrustX, float thrustY, float xmin,
                 float ymin, float xmax, float ymax, float length) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  r.EngineType = code;
  r.XDir = startX;
  r.YDir = startY;
  r.EngineParam1 = thrustX;
  r.EngineParam2 = thrustY;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.Length = length;
  r.DirectionCode = DirectionCodeOfVelocity(startX, startY);
}

// Bounces on the bound the pull points to: the low one for a pull of 0 or less, the
// high one for a positive pull. The other bound lets the sprite through.
void BounceTowardPull(float& v, float& dir, float pull, float low, float high) {
  if (pull <= 0) {
    if (v < low) {
      dir = -dir;
      v = low;
    }
  } else if (v > high) {
    dir = -dir;
    v = high;
  }
}

// YBounce (onY) and XBounce: accelerate, move, bounce on the bound of the bouncing axis
// that the pull points to; leaving the other axis's bounds switches the sprite off.
EngineEnd StepBounceTowardPull(SpriteRecord& r, float delta, bool onY) {
  AccelerateByThrust(r, delta);
  MoveByVelocity(r, delta);
  if (onY) {
    BounceTowardPull(r.Y, r.YDir, r.EngineParam2, r.YMin, r.YMax);
  } else {
    BounceTowardPull(r.X, r.XDir, r.EngineParam1, r.XMin, r.XMax);
  }
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  const bool leftCrossAxis = onY ? (r.X < r.XMin || r.X > r.XMax) : (r.Y < r.YMin || r.Y > r.YMax);
  if (leftCrossAxis) return EngineEnd::TurnOff;
  return LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running;
}

// A speed that leaves min..max is held at the limit, and its change per ms turns round.
void SwingSpeed(float& dir, float& change, float min, float max) {
  if (dir < min) {
    change = -change;
    dir = min;
  } else if (dir > max) {
    change = -change;
    dir = max;
  }
}

// One axis of a bouncing ball, position first, then speed. `fromLow` (EngineParam2 = 1)
// is a ball that starts at the low bound: it bounces off the high bound without loss
// and halts dead at the low one; otherwise the other way round.
void StepBall(float& v, float& dir, float pull, bool fromLow, float low, float high, float delta) {
  v = v + dir * delta;
  dir = dir + pull * delta;
  if (v < low) {
    v = low;
    dir = fromLow ? 0.0f : -dir;
  }
  if (v > high) {
    v = high;
    dir = fromLow ? -dir : 0.0f;
  }
}

// A ball at rest on its start bound, pulled toward the other one by |bounce| per ms per
// ms (EngineParam1); EngineParam2 holds 1.0 for a ball that starts at its low bound.
void StartBall(SpriteRecord& r, int32_t code, float& v, float bounce, float low, float high, bool startLow,
               float length) {
  r.EngineType = code;
  r.XDir = 0;
  r.YDir = 0;
  r.EngineParam2 = startLow ? 1.0f : 0.0f;
  v = startLow ? low : high;
  r.EngineParam1 = startLow ? std::fabs(bounce) : -std::fabs(bounce);
  r.DirectionCode = kDirectionNone;
  r.Length = length;
}

// The balls never leave their bounds; only Length ends them, switching the sprite off.
EngineEnd EndOfBallFrame(SpriteRecord& r, float delta) {
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

}  // namespace

EngineEnd StepThrust(SpriteRecord& r, float delta) {
  AccelerateByThrust(r, delta);
  MoveByVelocity(r, delta);
  if (OutsideBounds(r)) return EngineEnd::TurnOff;
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  return LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running;
}

EngineEnd StepYBounce(SpriteRecord& r, float delta) { return StepBounceTowardPull(r, delta, true); }

EngineEnd StepXBounce(SpriteRecord& r, float delta) { return StepBounceTowardPull(r, delta, false); }

EngineEnd StepThrottle(SpriteRecord& r, float delta) {
  r.XDir = r.XDir + r.EngineParam1 * delta;
  r.YDir = r.YDir + r.EngineParam4 * delta;
  MoveByVelocity(r, delta);
  SwingSpeed(r.XDir, r.EngineParam1, r.EngineParam2, r.EngineParam3);
  SwingSpeed(r.YDir, r.EngineParam4, r.EngineParam5, r.EngineParam6);
  if (LeftBoxUnlessWrapped(r)) return EngineEnd::TurnOff;
  r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
  return LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running;
}

EngineEnd StepJumpAndMove(SpriteRecord& r, float delta) {
  r.X = r.X + r.XDir * delta;
  r.YDir = r.YDir + r.EngineParam1 * delta;
  r.Y = r.Y + r.YDir * delta;
  // YMax is the landing line; below it the jump is over and a straight line takes over.
  if (r.Y <= r.YMax) {
    r.DirectionCode = DirectionCodeOfVelocity(r.XDir, r.YDir);
    return EngineEnd::Running;
  }
  r.Y = r.YMax;
  StartStraightLine(r, r.EngineParam2, r.EngineParam3, r.EngineParam4, r.EngineParam5, r.EngineParam6,
                    r.EngineParam7, 0);
  return EngineEnd::Running;
}

EngineEnd StepBounceY(SpriteRecord& r, float delta) {
  StepBall(r.Y, r.YDir, r.EngineParam1, r.EngineParam2 == 1.0f, r.YMin, r.YMax, delta);
  return EndOfBallFrame(r, delta);
}

EngineEnd StepBounceX(SpriteRecord& r, float delta) {
  StepBall(r.X, r.XDir, r.EngineParam1, r.EngineParam2 == 1.0f, r.XMin, r.XMax, delta);
  return EndOfBallFrame(r, delta);
}

void SpriteEngine::XBounce(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed,
                           float ThrustYSpeed, float XMin, float YMin, float XMax, float YMax, float Length) {
  StoreThrust(Sprite, engine_code::XBounce, StartXThrust, StartYThrust, ThrustXSpeed, ThrustYSpeed, XMin, YMin, XMax,
              YMax, Length);
}

void SpriteEngine::JumpAndMove(int32_t Sprite, float XDir, float StartYThrust, float ThrustYSpeed, float YLandon,
                               float XDirAfterJump, float YDirAfterJump, float XMinAfterJump, float YMinAfterJump,
                               float XMaxAfterJump, float YMaxAfterJump) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.EngineType = engine_code::JumpAndMove;
  r.XDir = XDir;
  r.YDir = StartYThrust;
  r.EngineParam1 = ThrustYSpeed;
  r.YMax = YLandon;
  r.EngineParam2 = XDirAfterJump;
  r.EngineParam3 = YDirAfterJump;
  r.EngineParam4 = XMinAfterJump;
  r.EngineParam5 = YMinAfterJump;
  r.EngineParam6 = XMaxAfterJump;
  r.EngineParam7 = YMaxAfterJump;
  r.DirectionCode = DirectionCodeOfVelocity(XDir, StartYThrust);
}

void SpriteEngine::YBounce(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed,
                           float ThrustYSpeed, float XMin, float YMin, float XMax, float YMax, float Length) {
  StoreThrust(Sprite, engine_code::YBounce, StartXThrust, StartYThrust, ThrustXSpeed, ThrustYSpeed, XMin, YMin, XMax,
              YMax, Length);
}

void SpriteEngine::Thrust(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed,
                          float ThrustYSpeed, float XMin, float YMin, float XMax, float YMax, float Length) {
  StoreThrust(Sprite, engine_code::Thrust, StartXThrust, StartYThrust, ThrustXSpeed, ThrustYSpeed, XMin, YMin, XMax,
              YMax, Length);
}

void SpriteEngine::Throttle(int32_t Sprite, float StartXSpeed, float XSpeed, float XSpeedMin, float XSpeedMax,
                            float StartYspeed, float YSpeed, float YSpeedMin, float YSpeedMax, float XMin, float YMin,
                            float XMax, float YMax, float Length, bool Wrap) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.EngineType = engine_code::Throttle;
  r.XDir = StartXSpeed;
  r.EngineParam1 = XSpeed;
  r.EngineParam2 = XSpeedMin;
  r.EngineParam3 = XSpeedMax;
  r.YDir = StartYspeed;
  r.EngineParam4 = YSpeed;
  r.EngineParam5 = YSpeedMin;
  r.EngineParam6 = YSpeedMax;
  StoreBox(r, XMin, YMin, XMax, YMax);
  r.Length = Length;
  r.EngineWrap = Wrap;
  r.DirectionCode = DirectionCodeOfVelocity(StartXSpeed, StartYspeed);
}

void SpriteEngine::BounceX(int32_t Sprite, float XBounce, float XMin, float XMax, bool BounceRight, float Length) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  StartBall(r, engine_code::BounceX, r.X, XBounce, XMin, XMax, BounceRight, Length);
  r.XMin = XMin;
  r.XMax = XMax;
}

void SpriteEngine::BounceY(int32_t Sprite, float YBounce, float YMin, float YMax, bool BounceDown, float Length) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  StartBall(r, engine_code::BounceY, r.Y, YBounce, YMin, YMax, BounceDown, Length);
  r.YMin = YMin;
  r.YMax = YMax;
}

}  // namespace kwz
