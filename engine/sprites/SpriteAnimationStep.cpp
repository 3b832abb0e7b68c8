// The frame step of a sprite's animation: each play mode advances the frame position and
// decides what happens at the end of the entry, then the frame reached is shown.
#include <algorithm>
#include <cmath>

#include "core/CoreState.h"
#include "sprites/AnimationPlay.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteSteps.h"

namespace kwz {

namespace {

// The whole frame of a position, kept where an int can hold it.
int32_t WholeFrame(float position) {
  return static_cast<int32_t>(std::clamp(std::floor(double{position}), -1.0, 1.0e6));
}

bool PastEnd(const SpriteRecord& r, const AnimRecord& e) { return WholeFrame(r.Position) > e.AnimLength; }

}  // namespace

bool StepSpriteAnimation(int32_t sprite) {
  SpriteState& sprites = SpriteLayer();
  SpriteRecord& r = sprites.SpriteTable[sprite];
  if (r.AnimMode <= 0) return true;
  const float delta = State().Delta;
  const IndexedTable<AnimRecord>& anims = State().AnimTable;
  const AnimRecord* e = &anims[r.AnimIndex];

  switch (r.AnimMode) {
    case 1:  // Repeat
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) r.Position = 1.0f;
      break;
    case 2:  // Collide
    case 6:  // OnceThenTurnOff
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) {
        r.Position = 1.0f;
        TurnSpriteOff(sprite);
        return false;
      }
      break;
    case 3:  // Hit: the first entry once, then the next one repeated
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) {
        e = &anims[r.NextAnimIndex];
        r.Position = 1.0f;
        r.AnimIndex = r.NextAnimIndex;
        r.Speed = r.NextAnimSpeed;
        TakeAnimGeometry(r, *e);
        r.AnimMode = 1;
      }
      break;
    case 4:  // Once: stays on the last frame
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) {
        r.Position = static_cast<float>(e->AnimLength);
        r.AnimMode = 0;
      }
      break;
    case 5: {  // Direction
      const int32_t code = r.DirectionCode;
      if (code != r.LastDirectionCode) {
        r.LastDirectionCode = code;
        // A code outside the table has no animation of its own: the running one stays.
        const bool known = code >= r.DirectionAnimIndex.kFirst && code <= r.DirectionAnimIndex.kLast;
        if (known && r.DirectionAnimIndex[code] > 0) {
          e = &anims[r.DirectionAnimIndex[code]];
          r.AnimIndex = r.DirectionAnimIndex[code];
          r.Speed = static_cast<float>(r.DirectionAnimSpeed[code]);
          TakeAnimGeometry(r, *e);
          r.Position = 1000.0f;  // past any entry's end: the step below lands on frame 1
        }
      }
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) r.Position = 1.0f;
      break;
    }
    case 7:  // HitAndDirection: the entry once, then the direction animations
      r.Position += r.Speed * delta;
      if (PastEnd(r, *e)) {
        r.Position = 1.0f;
        r.AnimMode = 5;
        r.LastDirectionCode = -1;  // the next step picks the current direction's entry
        return true;               // the frame of the step before stays this frame
      }
      break;
    case 8:  // RepeatRoboMove: the jumps of RoboMove, one frame each
      switch (StepRoboJump(r, delta)) {
        case RoboJump::LeftBox:
          r.AnimMode = 0;
          TurnSpriteOff(sprite);
          return false;
        case RoboJump::Jumped:
          r.Position += 1.0f;
          if (PastEnd(r, *e)) r.Position = 1.0f;
          break;
        case RoboJump::None: break;
      }
      if (r.Length > 0) {
        r.Length -= delta;
        if (r.Length < 1) r.AnimMode = 0;
      }
      break;
    default:  // no mode of its own: the frame is only refreshed
      break;
  }
  ShowAnimFrame(r, *e, WholeFrame(r.Position));
  return true;
}

}  // namespace kwz
