#pragma once
// The steps of the movement engines and the rules they share. Each step moves one sprite
// record by one frame of `delta` milliseconds and says how its engine ended, if it did;
// the engine step of the frame pass acts on that.
#include <cmath>
#include <cstdint>

#include "sprites/SpriteTables.h"

namespace kwz {

// Engine codes that a setter picks; codes 15, 16 and 35 belong to no engine.
namespace engine_code {
inline constexpr int32_t None = 0;
inline constexpr int32_t Straight = 1;
inline constexpr int32_t Pong = 2;
inline constexpr int32_t Track = 3;
inline constexpr int32_t Orbit = 4;
inline constexpr int32_t TrackIWrap = 5;
inline constexpr int32_t OrbitStillX = 6;
inline constexpr int32_t YCos = 7;
inline constexpr int32_t Latch = 8;
inline constexpr int32_t FrameMove = 9;
inline constexpr int32_t MoveToXY = 10;
inline constexpr int32_t TrackI = 11;
inline constexpr int32_t XSin = 12;
inline constexpr int32_t BillboardY = 13;
inline constexpr int32_t Thrust = 14;
inline constexpr int32_t BillboardX = 17;
inline constexpr int32_t YBounce = 18;
inline constexpr int32_t XBounce = 19;
inline constexpr int32_t OrbitStillY = 20;
inline constexpr int32_t OrbitStill = 21;
inline constexpr int32_t OrbitMove = 22;
inline constexpr int32_t KeyMove = 23;
inline constexpr int32_t Button = 24;
inline constexpr int32_t Wrap = 25;
inline constexpr int32_t BounceY = 26;
inline constexpr int32_t RoboMove = 27;
inline constexpr int32_t MoveYRepeat = 28;
inline constexpr int32_t MoveXRepeat = 29;
inline constexpr int32_t YCosRepeat = 30;
inline constexpr int32_t XSinRepeat = 31;
inline constexpr int32_t Mouse = 32;
inline constexpr int32_t YCosYThrust = 33;
inline constexpr int32_t BounceX = 34;
inline constexpr int32_t JumpAndMove = 36;
inline constexpr int32_t LatchMove = 37;
inline constexpr int32_t Throttle = 38;
inline constexpr int32_t Chase = 39;
inline constexpr int32_t LatchRotate = 40;
inline constexpr int32_t Spline = 41;
inline constexpr int32_t OrbitMoveXY = 42;
inline constexpr int32_t TrackIBoundry = 43;
inline constexpr int32_t ChaseC = 44;
inline constexpr int32_t ChaseCToXY = 45;
}  // namespace engine_code

// How a frame of an engine ended: it goes on, it stops (the sprite stays on where it
// is, without an engine), or it switches the sprite off.
enum class EngineEnd { Running, Stop, TurnOff };

// X and Y advance by the velocity for one frame.
inline void MoveByVelocity(SpriteRecord& r, float delta) {
  r.X = r.X + r.XDir * delta;
  r.Y = r.Y + r.YDir * delta;
}

// The velocity grows by the thrust in EngineParam1 (X) and EngineParam2 (Y) per ms.
inline void AccelerateByThrust(SpriteRecord& r, float delta) {
  r.XDir = r.XDir + r.EngineParam1 * delta;
  r.YDir = r.YDir + r.EngineParam2 * delta;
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

// Wraps both coordinates into the box.
inline void WrapIntoBox(SpriteRecord& r) {
  WrapIntoRange(r.X, r.XMin, r.XMax);
  WrapIntoRange(r.Y, r.YMin, r.YMax);
}

// The engines with a Wrap flag (EngineWrap) wrap into their box; the others leave it.
// True when the sprite is outside and did not wrap.
inline bool LeftBoxUnlessWrapped(SpriteRecord& r) {
  if (!r.EngineWrap) return OutsideBounds(r);
  WrapIntoBox(r);
  return false;
}

// The place on a wave or circle at the current phase (OrbitAngle, radians) around a
// centre: the cosine signed by OrbitDir, the sine signed by OrbitDir or not.
inline float CosPlace(const SpriteRecord& r, float centre) {
  return static_cast<float>(std::cos(static_cast<double>(r.OrbitAngle)) * r.OrbitDir * r.OrbitRadius + centre);
}
inline float SinPlace(const SpriteRecord& r, float centre) {
  return static_cast<float>(std::sin(static_cast<double>(r.OrbitAngle)) * r.OrbitDir * r.OrbitRadius + centre);
}
inline float UnsignedSinPlace(const SpriteRecord& r, float centre) {
  return static_cast<float>(std::sin(static_cast<double>(r.OrbitAngle)) * r.OrbitRadius + centre);
}

// The phase grows by OrbitRadiusSpeed per ms; it is never wrapped.
inline void AdvancePhase(SpriteRecord& r, float delta) { r.OrbitAngle = r.OrbitAngle + r.OrbitRadiusSpeed * delta; }

// A whole coordinate drawn from low..high, both rounded to whole numbers and included:
// where the repeat engines start a new pass.
float RandomWhole(float low, float high);

// Gives the record the straight-line engine with this velocity, box and Length, as Move
// does; the landing of JumpAndMove uses it too.
void StartStraightLine(SpriteRecord& r, float xdir, float ydir, float xmin, float ymin, float xmax, float ymax,
                       float length);

// The fixed start phase of the repeat waves and the moving orbits, a little short of
// 3/2 pi (near the top of the circle).
inline constexpr float kFixedStartPhase = 4.7f;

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

// The jump rule of RoboMove, which the RepeatRoboMove animation mode shares: the counter
// in EngineParam7 grows by EngineParam8 per ms, and once its whole part passes
// EngineParam9 it restarts at 1.0 and the sprite jumps by (XDir, YDir), unscaled.
enum class RoboJump { None, Jumped, LeftBox };
RoboJump StepRoboJump(SpriteRecord& r, float delta);
// The jump state of both: velocity, box, counter and its speeds, Length and the
// direction code of the jump.
void StartRoboJumps(SpriteRecord& r, float roboSpeed, float roboSpeedTarget, float xdir, float ydir, float xmin,
                    float ymin, float xmax, float ymax, float length);

// Turns the sprite (Rotate) toward where it went since RotateLastX, RotateLastY, once it
// is more than RotateUpdateStep pixels from there, and starts the next measure from its
// position. The spline engine and the rotation timer's RotateToDirection share it.
void TurnToDirectionOfTravel(SpriteRecord& r);

// Copies spline segment SplineIndex into the sprite's SplineSegment, shifted by its
// offsets and reflected as it says, and puts the sprite on the segment's start. A
// segment outside the spline table raises error 9.
void LoadSplineSegment(SpriteRecord& r);

EngineEnd StepYCos(SpriteRecord& r, float delta);
EngineEnd StepXSin(SpriteRecord& r, float delta);
EngineEnd StepYCosYThrust(SpriteRecord& r, float delta);
EngineEnd StepYCosRepeat(SpriteRecord& r, float delta);
EngineEnd StepXSinRepeat(SpriteRecord& r, float delta);

EngineEnd StepTrack(SpriteRecord& r, float delta);
EngineEnd StepTrackI(SpriteRecord& r, float delta);
EngineEnd StepTrackIWrap(SpriteRecord& r, float delta);
EngineEnd StepTrackIBoundry(SpriteRecord& r, float delta);
EngineEnd StepChase(SpriteRecord& r, float delta);
EngineEnd StepChaseC(SpriteRecord& r, float delta);
EngineEnd StepChaseCToXY(SpriteRecord& r, float delta);

EngineEnd StepOrbit(SpriteRecord& r, float delta);
EngineEnd StepOrbitStill(SpriteRecord& r, float delta);
EngineEnd StepOrbitStillX(SpriteRecord& r, float delta);
EngineEnd StepOrbitStillY(SpriteRecord& r, float delta);
EngineEnd StepOrbitMove(SpriteRecord& r, float delta);
EngineEnd StepOrbitMoveXY(SpriteRecord& r, float delta);

EngineEnd StepLatch(SpriteRecord& r, float delta);
EngineEnd StepLatchMove(SpriteRecord& r, float delta);
EngineEnd StepLatchRotate(SpriteRecord& r, float delta);
EngineEnd StepBillboardX(SpriteRecord& r, float delta);
EngineEnd StepBillboardY(SpriteRecord& r, float delta);

EngineEnd StepKeyMove(SpriteRecord& r, float delta);
EngineEnd StepMouse(SpriteRecord& r, float delta);
EngineEnd StepButton(SpriteRecord& r, float delta);

EngineEnd StepFrameMove(SpriteRecord& r, float delta);
EngineEnd StepRoboMove(SpriteRecord& r, float delta);

EngineEnd StepSpline(SpriteRecord& r, float delta);

}  // namespace kwz
