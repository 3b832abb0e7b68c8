/*
 * Turns a sprite's engine code into a step function, runs that step for the frame and acts on the
 * verdict it returns. The step moves the sprite's record, while clearing the engine code or
 * switching the sprite off is left to the caller here. The delay countdown handles the opposite
 * state, an off sprite waiting to start. When it runs out it installs the pending engine code,
 * which later engine steps then look up.
 */
#include "sprites/EngineSteps.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteSteps.h"

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "sprites/MoveEngines.h"

namespace kwz {

namespace {

// The step of an engine code; codes without an engine have none.
using StepFunction = EngineEnd (*)(SpriteRecord&, float);

StepFunction StepOf(int32_t code) {
  switch (code) {
    case engine_code::Straight: return StepStraightLine;
    case engine_code::Pong: return StepPong;
    case engine_code::Track: return StepTrack;
    case engine_code::Orbit: return StepOrbit;
    case engine_code::TrackIWrap: return StepTrackIWrap;
    case engine_code::OrbitStillX: return StepOrbitStillX;
    case engine_code::YCos: return StepYCos;
    case engine_code::Latch: return StepLatch;
    case engine_code::FrameMove: return StepFrameMove;
    case engine_code::MoveToXY: return StepMoveToXY;
    case engine_code::TrackI: return StepTrackI;
    case engine_code::XSin: return StepXSin;
    case engine_code::BillboardY: return StepBillboardY;
    case engine_code::Thrust: return StepThrust;
    case engine_code::BillboardX: return StepBillboardX;
    case engine_code::YBounce: return StepYBounce;
    case engine_code::XBounce: return StepXBounce;
    case engine_code::OrbitStillY: return StepOrbitStillY;
    case engine_code::OrbitStill: return StepOrbitStill;
    case engine_code::OrbitMove: return StepOrbitMove;
    case engine_code::KeyMove: return StepKeyMove;
    case engine_code::Button: return StepButton;
    // Wrap moves in every pass, the update-only passes included, like every other engine.
    case engine_code::Wrap: return StepWrap;
    case engine_code::BounceY: return StepBounceY;
    case engine_code::RoboMove: return StepRoboMove;
    case engine_code::MoveYRepeat: return StepMoveYRepeat;
    case engine_code::MoveXRepeat: return StepMoveXRepeat;
    case engine_code::YCosRepeat: return StepYCosRepeat;
    case engine_code::XSinRepeat: return StepXSinRepeat;
    case engine_code::Mouse: return StepMouse;
    case engine_code::YCosYThrust: return StepYCosYThrust;
    case engine_code::BounceX: return StepBounceX;
    case engine_code::JumpAndMove: return StepJumpAndMove;
    case engine_code::LatchMove: return StepLatchMove;
    case engine_code::Throttle: return StepThrottle;
    case engine_code::Chase: return StepChase;
    case engine_code::LatchRotate: return StepLatchRotate;
    case engine_code::Spline: return StepSpline;
    case engine_code::OrbitMoveXY: return StepOrbitMoveXY;
    case engine_code::TrackIBoundry: return StepTrackIBoundry;
    case engine_code::ChaseC: return StepChaseC;
    case engine_code::ChaseCToXY: return StepChaseCToXY;
    default: return nullptr;
  }
}

}  // namespace

// The returned bool tells the frame pass whether the sprite is still on, not whether anything
// moved, so a sprite without an engine also returns true.
bool StepSpriteEngine(int32_t sprite) {
  CoreState& state = State();
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  const StepFunction step = StepOf(r.EngineType);
  if (step == nullptr) return true;
  switch (step(r, state.Delta)) {
    case EngineEnd::Running: return true;
    // The sprite stays on and only loses its engine. None has no case in StepOf, so the following
    // frames take the early return above.
    case EngineEnd::Stop: r.EngineType = engine_code::None; return true;
    case EngineEnd::TurnOff: TurnSpriteOff(sprite); return false;
  }
  // Reached only if a step returns a value outside the three enumerators; the sprite then counts
  // as still running.
  return true;
}

bool StepSpriteDelay(int32_t sprite) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  // A zero Delay means no countdown is pending, so a sprite that was simply switched off is not
  // turned on here.
  if (r.Enabled != 0 || r.Delay == 0) return false;
  // With a Delay of 20 and a Delta of 16 the first frame leaves 4, and the second gives -12, which
  // switches the sprite on.
  r.Delay = CLng(static_cast<double>(r.Delay) - State().Delta);
  if (r.Delay >= 1) return false;
  r.EngineType = r.PendingEngineType;
  r.Delay = 0;
  r.Enabled = 1;
  return true;
}

}  // namespace kwz
