/*
 * Resets a sprite's record, guards index ranges, finds templates and animations by name and counts
 * the sprites that are on. All of it works on the shared sprite layer, except the animation
 * search, which reads the core state. The searches scan upward from 1, which leaves 0 free to mean
 * not found.
 */
#include "sprites/SpriteRecords.h"

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "platform/AsciiCase.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

// Set Width and Height before calling, because the boxes below are copied from them and do not
// follow a later change.
void ResetSpriteRecord(int32_t sprite) {
  SpriteState& sprites = SpriteLayer();
  // Both records are looked up before the first write, so an index that raises the error leaves
  // nothing half reset.
  SpriteRecord& r = sprites.SpriteTable[sprite];
  SpriteDataRecord& data = sprites.SpriteData[sprite];

  r.EngineState = 0;
  r.Blend = false;
  r.UpSFXChannel = r.OverSFXChannel = r.DownSFXChannel = 0;
  r.ButtonOverPlayed = false;
  r.ButtonDownPlayed = false;
  r.Red = r.Green = r.Blue = 255.0f;
  r.BaseRed = r.BaseGreen = r.BaseBlue = 255.0f;
  r.ShadowState = false;
  r.ShadowAlpha = 40.0f;
  r.ShadowXOffset = r.ShadowYOffset = 2;
  r.ShadowRed = r.ShadowGreen = r.ShadowBlue = 0;
  r.ShadowRotation = 0;
  r.ShadowXScale = r.ShadowYScale = 1.0f;
  r.ShadowScaling = 1.0f;
  r.XScaled = r.YScaled = 1.0f;
  r.Scaled = 1.0f;
  r.Mirror = 1;
  r.Flip = 1;

  // Timers are switched off; their parameters stay inert in the record.
  r.ScaleActive = false;
  r.XScaleActive = false;
  r.YScaleActive = false;
  r.Alpha = 255.0f;
  r.AlphaActive = false;
  r.Rotate = 0;
  r.RotateActive = false;
  r.RotateTargetSprite = 0;

  r.EngineType = 0;
  r.PendingEngineType = 0;
  // With Delay at 0 and Enabled untouched, a sprite that is off now counts as available to the
  // Get1 searches.
  r.Delay = 0;
  r.AnimMode = 0;
  r.AnimIndex = 0;
  r.TurnOffWithTarget = false;

  r.CollideEnabled = true;
  r.CollideXOffset = r.CollideYOffset = 0;
  r.CollideWidth = static_cast<float>(r.Width);
  r.CollideHeight = static_cast<float>(r.Height);
  r.CollideRadius = static_cast<float>(r.Width) / 2.0f;  // an odd width keeps its half pixel
  r.CollideAsCircle = false;
  r.MoveAreaXOffset = r.MoveAreaYOffset = 0;
  r.MoveAreaWidth = static_cast<float>(r.Width);
  r.MoveAreaHeight = static_cast<float>(r.Height);

  r.ButtonPressed = 0;
  r.ButtonClicked = false;
  r.ID1 = r.ID2 = 0;
  r.Hits = 0;
  r.Shaking = false;
  // Only the style is zeroed, which switches the emitter off; its other settings and particle
  // entries remain.
  r.ParticleStyle = 0;

  data.Data.Fill(0.0f);
  for (std::string& text : data.DataString) text.clear();
}

void CheckSpriteRange(int32_t first, int32_t last) {
  // This comes before the bounds test, so 5..3 passes even if neither index exists.
  if (first > last) return;
  const SpriteState& sprites = SpriteLayer();
  // Testing the two ends is enough because the indexes are contiguous: in a table of 1..100,
  // 90..101 fails on its last.
  if (!sprites.SpriteTable.Contains(first) || !sprites.SpriteTable.Contains(last)) detail::RaiseIndexOutOfRange();
}

int32_t FindSpriteDefineIndex(std::string_view name) {
  const SpriteState& sprites = SpriteLayer();
  // Entry 0 of the template table is unused, so the scan skips it.
  for (int32_t i = 1; i <= sprites.DefineTotal(); ++i) {
    if (platform::EqualIgnoringCase(sprites.DefineTable[i].name, name)) return i;
  }
  return 0;
}

int32_t FindAnimIndex(std::string_view name) {
  const CoreState& s = State();
  for (int32_t i = 1; i <= s.AnimTotal(); ++i) {
    if (platform::EqualIgnoringCase(s.AnimTable[i].name, name)) return i;
  }
  return 0;
}

int32_t CountEnabledSprites() {
  int32_t count = 0;
  for (const SpriteRecord& sprite : SpriteLayer().SpriteTable) {
    // The same test for on as the sprite queries use, so the counts agree.
    if (sprite.Enabled > 0) ++count;
  }
  return count;
}

}  // namespace kwz
