#pragma once
// The steps of the movement engines and the rules they share. Each step moves one sprite
// record by one frame of `delta` milliseconds and says how its engine ended, if it did;
// the engine step of the frame pass acts on that.
#include <cstdint>

#include "sprites/SpriteTables.h"

namespace kwz {

// Engine codes that a setter picks; codes 15, 16 and 35 belong to no engine.
namespace engine_code {
inline constexpr int32_t None = 0;
inline constexpr int32_t Straight = 1;
inline constexpr int32_t Pong = 2;
inline constexpr int32_t YCos = 7;
inline constexpr int32_t MoveToXY = 10;
inline constexpr int32_t XSin = 12;
inline constexpr int32_t Thrust = 14;
inline constexpr int32_t YBounce = 18;
inline constexpr int32_t XBounce = 19;
inline constexpr int32_t Wrap = 25;
inline constexpr int32_t BounceY = 26;
inline constexpr int32_t MoveYRepeat = 28;
inline constexpr int32_t MoveXRepeat = 29;
inline constexpr int32_t YCosRepeat = 30;
inline constexpr int32_t XSinRepeat = 31;
inline constexpr int32_t YCosYThrust = 33;
inline constexpr int32_t BounceX = 34;
inline constexpr int32_t JumpAndMove = 36;
inline constexpr int32_t Throttle = 38;
}  // namespace engine_code

// How a frame of an engine ended: it goes on, it stops (the sprite stays on where it
// is, without an engine), or it switches the sprite off.
enum class EngineEnd { Running, Stop, TurnOff };

// X and Y advance by the velocity for one frame.
inline void MoveByVelocity(SpriteRecord& r, float delta) {
  r.X = r.X + r.XDir * delta;
  r.Y = r.Y + r.YDir * delta;
}

// The box in record order; setters take it as XMin, YMin, XMax, YMax.
inline void StoreBox(SpriteRecord& r, float xmin, float ymin, float xmax, float ymax) {
  r.XMin = xmin;
  r.YMin = ymin;
  r.XMax = xmax;
  r.YMax = ymax;
}

// Bounds are inclusive: a coordinate on a bound is inside.
inline bool OutsideBounds(const SpriteRecord& r) {
  return r.X < r.XMin || r.X > r.XMax || r.Y < r.YMin || r.Y > r.YMax;
}

// Counts Length down by a frame; true when it runs out (below 1). A Length of 0 or less
// never runs out.
inline bool LengthRunsOut(SpriteRecord& r, float delta) {
  if (!(r.Length > 0)) return false;
  r.Length = r.Length - delta;
  return r.Length < 1;
}

// A coordinate past one bound jumps to the other, dropping the overshoot; true on a jump.
inline bool WrapIntoRange(float& v, float low, float high) {
  if (v < low) {
    v = high;
    return true;
  }
  if (v > high) {
    v = low;
    return true;
  }
  return false;
}

// A whole coordinate drawn from low..high, both rounded to whole numbers and included:
// where the repeat engines start a new pass.
float RandomWhole(float low, float high);

// Gives the record the straight-line engine with this velocity, box and Length, as Move
// does; the landing of JumpAndMove uses it too.
void StartStraightLine(SpriteRecord& r, float xdir, float ydir, float xmin, float ymin, float xmax, float ymax,
                       float length);

// The start phase of a wave for a compass StartAngle 0..720 (radians of
// ((StartAngle + 270) mod 360) degrees); outside the angle tables raises error 9.
float WaveStartPhase(float startAngle);

EngineEnd StepStraightLine(SpriteRecord& r, float delta);

EngineEnd StepPong(SpriteRecord& r, float delta);
EngineEnd StepWrap(SpriteRecord& r, float delta);
EngineEnd StepMoveYRepeat(SpriteRecord& r, float delta);
EngineEnd StepMoveXRepeat(SpriteRecord& r, float delta);
EngineEnd StepMoveToXY(SpriteRecord& r, float delta);

EngineEnd StepThrust(SpriteRecord& r, float delta);
EngineEnd StepYBounce(SpriteRecord& r, float delta);
EngineEnd StepXBounce(SpriteRecord& r, float delta);
EngineEnd StepThrottle(SpriteRecord& r, float delta);
EngineEnd StepJumpAndMove(SpriteRecord& r, float delta);
EngineEnd StepBounceY(SpriteRecord& r, float delta);
EngineEnd StepBounceX(SpriteRecord& r, float delta);

EngineEnd StepYCos(SpriteRecord& r, float delta);
EngineEnd StepXSin(SpriteRecord& r, float delta);
EngineEnd StepYCosYThrust(SpriteRecord& r, float delta);
EngineEnd StepYCosRepeat(SpriteRecord& r, float delta);
EngineEnd StepXSinRepeat(SpriteRecord& r, float delta);

}  // namespace kwz
