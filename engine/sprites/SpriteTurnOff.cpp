#include "core/EngineState.h"
#include "sprites/SpriteSteps.h"

namespace kwz {

void TurnSpriteOff(int32_t sprite) {
  SpriteRecord& r = State().Sprites.SpriteTable[sprite];
  r.Enabled = 0;
  r.EngineType = 0;
  r.Delay = 0;
}

}  // namespace kwz
