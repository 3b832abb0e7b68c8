#pragma once
// The per-frame steps of a sprite's movement engine and of its Delay. The frame pass
// runs them; the turn-off step they share is in SpriteSteps.h.
#include <cstdint>

namespace kwz {

// One frame of the sprite's movement engine, scaled by the state's Delta. Codes without
// an engine do nothing. False when the engine switched the sprite off through
// TurnSpriteOff: the rest of its frame (animation, timers, drawing) is then skipped.
bool StepSpriteEngine(int32_t sprite);

// One frame of the countdown of an off sprite's Delay: Delay = Round(Delay - Delta); when
// it falls below 1 the sprite switches on with the engine it had when the Delay was set.
// True when it switched on. An on sprite or one without a Delay is left alone.
bool StepSpriteDelay(int32_t sprite);

}  // namespace kwz
