#pragma once
// The sprite table: the public face of the engine-wide sprites. The class keeps nothing
// of its own; every member works on the shared table, so all Sprite objects see the
// same sprites. Members stand in their interface slot order.
#include <cstdint>

#include "Object.h"

namespace kwz {

class Sprite {
 public:
  explicit Sprite(ServiceKey) {}

  // Builds the sprite state anew: `SpriteTotal` empty sprites with their user slots, an
  // animation table of one empty entry and the initial draw order. A count below 1 or
  // one too large to hold raises error 5 and leaves the state as it was.
  void Init(int32_t SpriteTotal = 100);
  // Initial draw order: sprite 1 in front, sprite SpriteTotal at the back.
  void ResetZorder();
  // howmanysorts steps of the incremental sort by the key that sortmethod selects (0..7).
  void Sort(int32_t sortmethod, int32_t howmanysorts);
  // Complete sort by Scaled, smallest at the back; equal scales keep their order.
  void SortScaled();
  // Moves Sprite to layer `layer` (1 = front); an index or layer outside the table is ignored.
  void Zorder(int32_t Sprite, int32_t layer);
  int32_t Zorder(int32_t Sprite) const;
};

}  // namespace kwz
