#include "sprites/EngineSteps.h"
#include "sprites/SpriteSteps.h"

#include "Numbers.h"
#include "core/EngineState.h"
#include "sprites/MoveEngines.h"

namespace kwz {

namespace {

// The step of an engine code; codes without an engine have none.
using StepFunction = EngineEnd (*)(SpriteRecord&, float);

StepFunction StepOf(int32_t code) {
  switch (code) {
    case engine_code::Straight: return StepStraightLine;
    case engine_code::Pong: return StepPong;
    case engine_code::YCos: return StepYCos;
    case engine_code::MoveToXY: return StepMoveToXY;
    case engine_code::XSin: return StepXSin;
    case engine_code::Thrust: return StepThrust;
    case engine_code::YBounce: return StepYBounce;
    case engine_code::XBounce: return StepXBounce;
    // Wrap moves in every pass, the update-only passes included, like every other engine.
    case engine_code::Wrap: return StepWrap;
    case engine_code::BounceY: return StepBounceY;
    case engine_code::MoveYRepeat: return StepMoveYRepeat;
    case engine_code::MoveXRepeat: return StepMoveXRepeat;
    case engine_code::YCosRepeat: return StepYCosRepeat;
    case engine_code::XSinRepeat: return StepXSinRepeat;
    case engine_code::YCosYThrust: return StepYCosYThrust;
    case engine_code::BounceX: return StepBounceX;
    case engine_code::JumpAndMove: return StepJumpAndMove;
    case engine_code::Throttle: return StepThrottle;
    default: return nullptr;
  }
}

}  // namespace

bool StepSpriteEngine(int32_t sprite) {
  EngineState& state = State();
  SpriteRecord& r = state.Sprites.SpriteTable[sprite];
  const StepFunction step = StepOf(r.EngineType);
  if (step == nullptr) return true;
  switch (step(r, state.Delta)) {
    case EngineEnd::Running: return true;
    case EngineEnd::Stop: r.EngineType = engine_code::None; return true;
    case EngineEnd::TurnOff: TurnSpriteOff(sprite); return false;
  }
  return true;
}

bool StepSpriteDelay(int32_t sprite) {
  SpriteRecord& r = State().Sprites.SpriteTable[sprite];
  if (r.Enabled != 0 || r.Delay == 0) return false;
  r.Delay = CLng(static_cast<double>(r.Delay) - State().Delta);
  if (r.Delay >= 1) return false;
  r.EngineType = r.PendingEngineType;
  r.Delay = 0;
  r.Enabled = 1;
  return true;
}

}  // namespace kwz
