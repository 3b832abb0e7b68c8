#include "core/CoreState.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteSteps.h"
#include "sprites/ParticleSteps.h"

namespace kwz {

void TurnSpriteOff(int32_t sprite) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  r.Enabled = 0;
  r.EngineType = 0;
  r.Delay = 0;
  // The particles already out finish their flight; a sprite that is off emits no more.
  if (r.ParticleStyle > 0) StepSpriteParticles(sprite);
}

}  // namespace kwz
