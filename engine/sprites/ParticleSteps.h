#pragma once
// The per-frame work of one sprite's particle emitter, for the sprite frame pass: the
// step (emission and movement) and the draw, under or over the sprite.
#include <cmath>
#include <cstdint>

#include "sprites/SpriteTables.h"

namespace kwz {

// A dead entry holds alpha -0: it reads as 0, yet is told apart from an entry whose fade
// landed exactly on 0 this frame, which is drawn once more before it dies.
inline void KillParticle(ParticleEntry& e) { e.Alpha = -0.0f; }
inline bool ParticleShown(const ParticleEntry& e) { return e.Alpha > 0 || (e.Alpha == 0 && !std::signbit(e.Alpha)); }

// A turn by `step` degrees: past 360 it starts again from 0, below 0 from 360 (exactly
// 360 stays). Particles and explosion nodes spin alike.
inline void SpinDegrees(float& rotation, float step) {
  rotation += step;
  if (rotation > 360)
    rotation = 0;
  else if (rotation < 0)
    rotation = 360;
}

// Emits at most one particle (only while the sprite is on) and moves, scales, spins and
// fades every live entry by Delta. Nothing happens while the emitter is off.
void StepSpriteParticles(int32_t sprite);
// Draws the entries shown this frame when the emitter's place (under or over the
// sprite) is `under`; the additive blend of the block is switched around the entries.
void DrawSpriteParticles(int32_t sprite, bool under);

}  // namespace kwz
