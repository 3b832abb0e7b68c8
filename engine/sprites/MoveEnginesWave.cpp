// Wave paths: a sprite travelling along one axis while it swings across it on a cosine
// or sine, and the endless repeat variants that come back in at the opposite bound.
// OrbitAngle is the phase in radians, OrbitRadiusSpeed its speed per ms, OrbitRadius the
// swing in pixels, OrbitDir its sign and AnchorX or AnchorY the centre line.
#include <cmath>

#include <kwz210/Numbers.h>
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// Runs the wave movement of sprites. A SpriteEngine setter takes the sprite's current X or Y as
// the centre line and writes the path into its SpriteRecord; the matching Step function then moves
// that record frame by frame. The travel axis adds up speed times delta, while the swing axis is
// assigned anew from the anchor and phase, so a sprite has to be put in place before its setter is
// called. One-way paths end at the bounds or by length, and repeat paths wrap round and go on.
struct WaveShape {
  float Radius, RotateSpeed, Phase;
  bool Positive;  // OrbitDir +1, else -1
};

// Leaves the anchor, Length, EngineParam1 and EngineWrap alone, so each setter fills in those its
// step needs. The direction code comes from the travel speed alone; the swing has no part in it.
void StoreWave(SpriteRecord& r, int32_t code, float xdir, float ydir, const WaveShape& wave, float xmin, float ymin,
               float xmax, float ymax) {
  r.EngineType = code;
  r.XDir = xdir;
  r.YDir = ydir;
  r.OrbitRadius = wave.Radius;
  r.OrbitRadiusSpeed = wave.RotateSpeed;
  r.OrbitAngle = wave.Phase;
  r.OrbitDir = wave.Positive ? 1 : -1;
  r.XMin = xmin;
  r.YMin = ymin;
  r.XMax = xmax;
  r.YMax = ymax;
  r.DirectionCode = DirectionCodeOfVelocity(xdir, ydir);
}

// Called after the move, so the bounds are tested against the new place. Once the sprite is
// outside, the length test is not run.
EngineEnd EndOfWaveFrame(SpriteRecord& r, float delta) {
  if (OutsideBounds(r) || LengthRunsOut(r, delta)) return EngineEnd::TurnOff;
  return EngineEnd::Running;
}

}  // namespace

// Floors to a whole angle, then goes through two tables: the heading entry found first is the
// index into the radian table. A start of 45.9 looks up 45, and -0.5 looks up -1, not 0.
float WaveStartPhase(float startAngle) {
  const CoreState& state = State();
  const float heading = AngleTableEntry(state.HeadingTable, std::floor(static_cast<double>(startAngle)));
  return AngleTableEntry(state.RadianTable, heading);
}

EngineEnd StepYCos(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = r.Y + r.YDir * delta;
  // The phase moves on only after X is placed, so the first frame shows the start phase itself.
  AdvancePhase(r, delta);
  return EndOfWaveFrame(r, delta);
}

EngineEnd StepXSin(SpriteRecord& r, float delta) {
  r.X = r.X + r.XDir * delta;
  r.Y = SinPlace(r, r.AnchorY);
  AdvancePhase(r, delta);
  return EndOfWaveFrame(r, delta);
}

EngineEnd StepYCosYThrust(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = r.Y + r.YDir * delta;
  // The speed changes after the move, so thrust shows one frame later: with YDir 0.1, thrust 0.01
  // and delta 10, Y moves by 1 and YDir becomes 0.2 for the next frame.
  r.YDir = r.YDir + r.EngineParam1 * delta;
  AdvancePhase(r, delta);
  return EndOfWaveFrame(r, delta);
}

EngineEnd StepYCosRepeat(SpriteRecord& r, float delta) {
  r.X = CosPlace(r, r.AnchorX);
  r.Y = r.Y + r.YDir * delta;
  AdvancePhase(r, delta);
  // The wrap must stand first in the test: it has to happen whatever EngineWrap says, and the flag
  // only decides whether the old centre line is kept.
  if (WrapIntoRange(r.Y, r.YMin, r.YMax) && !r.EngineWrap) {
    // The next pass swings round a new centre line, from the next frame on.
    r.X = RandomWhole(r.XMin, r.XMax);
    r.AnchorX = r.X;
  }
  return EngineEnd::Running;
}

EngineEnd StepXSinRepeat(SpriteRecord& r, float delta) {
  r.X = r.X + r.XDir * delta;
  r.Y = SinPlace(r, r.AnchorY);
  AdvancePhase(r, delta);
  if (WrapIntoRange(r.X, r.XMin, r.XMax) && !r.EngineWrap) {
    r.Y = RandomWhole(r.YMin, r.YMax);
    // Without a new anchor, the next frame would place Y around the old line again.
    r.AnchorY = r.Y;
  }
  return EngineEnd::Running;
}

// StartDown sets only the sign of the swing, which here runs along X.
void SpriteEngine::YCosRepeat(int32_t Sprite, float YDir, float Radius, float RotateSpeed, float XMin, float YMin,
                              float XMax, float YMax, bool StartDown, bool Wrap) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.AnchorX = r.X;
  StoreWave(r, engine_code::YCosRepeat, 0, YDir, {Radius, RotateSpeed, kFixedStartPhase, StartDown}, XMin, YMin, XMax,
            YMax);
  r.EngineWrap = Wrap;
}

void SpriteEngine::XSinRepeat(int32_t Sprite, float XDir, float Radius, float RotateSpeed, float XMin, float YMin,
                              float XMax, float YMax, bool StartDown, bool Wrap) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.AnchorY = r.Y;
  StoreWave(r, engine_code::XSinRepeat, XDir, 0, {Radius, RotateSpeed, kFixedStartPhase, StartDown}, XMin, YMin, XMax,
            YMax);
  r.EngineWrap = Wrap;
}

void SpriteEngine::YCosYThrust(int32_t Sprite, float YDir, float ythrust, float Radius, float RotateSpeed, float XMin,
                               float YMin, float XMax, float YMax, bool StartRight, float Length, float StartAngle) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  const float phase = WaveStartPhase(StartAngle);
  r.AnchorX = r.X;
  StoreWave(r, engine_code::YCosYThrust, 0, YDir, {Radius, RotateSpeed, phase, StartRight}, XMin, YMin, XMax, YMax);
  r.Length = Length;
  r.EngineParam1 = ythrust;
}

void SpriteEngine::YCos(int32_t Sprite, float YDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
                        float YMax, bool StartRight, float Length, float StartAngle) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  const float phase = WaveStartPhase(StartAngle);
  r.AnchorX = r.X;
  StoreWave(r, engine_code::YCos, 0, YDir, {Radius, RotateSpeed, phase, StartRight}, XMin, YMin, XMax, YMax);
  // The repeat setters leave Length as it was, since their steps make no length test.
  r.Length = Length;
}

void SpriteEngine::XSin(int32_t Sprite, float XDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
                        float YMax, bool StartDown, float Length, float StartAngle) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  const float phase = WaveStartPhase(StartAngle);
  r.AnchorY = r.Y;
  StoreWave(r, engine_code::XSin, XDir, 0, {Radius, RotateSpeed, phase, StartDown}, XMin, YMin, XMax, YMax);
  r.Length = Length;
}

}  // namespace kwz
