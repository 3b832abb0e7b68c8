#pragma once
// Inside the engine only: the per-frame steps of one sprite that the frame passes run for
// every sprite that is on, after its movement engine, and the step that turns a sprite
// off. Each step returns false when it turned the sprite off: the pass then skips the
// sprite's remaining steps and its drawing for this frame. A sprite index outside the
// table raises error 9.
#include <cstdint>

namespace kwz {

// Switches the sprite off: Enabled 0, EngineType 0, Delay 0. Its animation mode, its
// timers and every parameter stay, so it carries on from there when switched on again.
// Every step that ends a sprite (engines, animation modes, timers) goes through here.
// A sprite with an emitter runs one last particle step (emitting nothing, being off).
void TurnSpriteOff(int32_t sprite);

// Advances the sprite's animation by its mode and shows the frame it reaches. Does
// nothing while AnimMode is 0 or below.
bool StepSpriteAnimation(int32_t sprite);

// Runs the five property timers in the order scale, X-scale, Y-scale, rotation, alpha;
// a timer that turns the sprite off ends the run.
bool StepSpriteTimers(int32_t sprite);

// The jolt of a shaking sprite for this frame's drawing, in whole pixels; (0, 0) in the
// frames between jolts and when the sprite is not shaking. Advances the shake timer and
// its length, so the draw step calls it once per drawn frame; X and Y stay as they are.
struct ShakeJolt {
  int32_t X = 0;
  int32_t Y = 0;
};
ShakeJolt StepSpriteShake(int32_t sprite);

}  // namespace kwz
