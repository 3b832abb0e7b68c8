// The sprite frame passes: the per-frame update and drawing of every sprite.
#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "sprites/EngineSteps.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteSteps.h"

namespace kwz {

namespace {

// The particles of a sprite drawn in their place, under or over the sprite.
void DrawParticles(int32_t sprite) {
  DrawSpriteParticles(sprite, true);
  DrawSpriteParticles(sprite, false);
}

// The particle step of one sprite: its emitter moves (and emits while the sprite is on)
// and its particles are drawn.
void RenderParticles(int32_t sprite) {
  StepSpriteParticles(sprite);
  DrawParticles(sprite);
}

// A step that switched the sprite off went through TurnSpriteOff, which moved its
// particles once more; they are drawn too, so that they still show in the frame the
// sprite ends. Always answers false.
bool EndedByStep(int32_t sprite) {
  DrawParticles(sprite);
  return false;
}

// The steps of a sprite that is on, in their fixed order: engine, animation, property
// timers. False when one of them switched the sprite off; the rest are then skipped.
bool StepSprite(int32_t sprite) {
  if (!StepSpriteEngine(sprite)) return EndedByStep(sprite);
  if (!StepSpriteAnimation(sprite)) return EndedByStep(sprite);
  if (!StepSpriteTimers(sprite)) return EndedByStep(sprite);
  return true;
}

// The update of the update-and-draw passes: an off sprite only counts down its Delay
// (and is on at once when it runs out), an on sprite takes its steps.
void UpdateSprite(int32_t sprite) {
  if (SpriteLayer().SpriteTable[sprite].Enabled == 0)
    StepSpriteDelay(sprite);
  else
    StepSprite(sprite);
}

// The scale, rotation centre and translation of a W x H cell drawn at (x, y) with the
// axis scales (sx, sy), moved by (dx, dy). A mirrored or flipped cell is moved back by
// its size so that it covers the same pixels and turns about the same point.
void Frame(draw::SpriteArgs& a, const SpriteRecord& r, double sx, double sy, double x, double y, float dx,
           float dy) {
  draw::CellTransform(a, r.Width, r.Height, sx, sy, r.Mirror, r.Flip);
  draw::Place(a, r.OriginTopLeft, x, y, r.Width * sx, r.Height * sy);
  a.X += dx;
  a.Y += dy;
  draw::CoverPlainCell(a, r.Width, r.Height, sx, sy, r.Mirror, r.Flip);
}

// The cell of the sprite's sheet.
draw::SpriteArgs Cell(const SpriteRecord& r) {
  draw::SpriteArgs a;
  draw::GridCell(a, r.SrcX, r.SrcY, r.Width, r.Height, r.XFrame, r.YFrame);
  return a;
}

// Puts the normal blend back however a blended draw ends, so that a draw that fails
// does not leave every later draw of the frame additive.
struct NormalBlendAfter {
  NormalBlendAfter() { draw::UseBlend(true); }
  ~NormalBlendAfter() { draw::UseBlend(false); }
  NormalBlendAfter(const NormalBlendAfter&) = delete;
  NormalBlendAfter& operator=(const NormalBlendAfter&) = delete;
};

// One draw with the sprite's blend; the normal blend is left in force afterwards.
void DrawBlended(const SpriteRecord& r, const draw::SpriteArgs& a, const char* source) {
  if (r.Blend) {
    const NormalBlendAfter additive;
    draw::DrawSprite(r.Texture, a, source);
  } else {
    draw::DrawSprite(r.Texture, a, source);
  }
}

uint32_t ShadowColor(const SpriteRecord& r) {
  return draw::PackColor(r.ShadowAlpha, r.ShadowRed, r.ShadowGreen, r.ShadowBlue);
}

uint32_t SpriteColor(const SpriteRecord& r) { return draw::PackColor(r.Alpha, r.Red, r.Green, r.Blue); }

// The drawing of a sprite that is on: particles under it, its shadow, the sprite with
// this frame's shake jolt, particles over it. Positions are world pixels, so the map
// camera is taken off and the draw area's origin added.
void DrawSprite(int32_t sprite, const char* source) {
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  const bool particles = r.ParticleStyle > 0;
  if (particles && !r.ParticleOnTop) RenderParticles(sprite);
  const MapViewRecord& view = State().MapView;
  const float dx = -draw::Floor(view.X) + static_cast<float>(view.ScreenX);
  const float dy = -draw::Floor(view.Y) + static_cast<float>(view.ScreenY);
  const draw::SpriteArgs cell = Cell(r);
  if (r.ShadowState) {
    draw::SpriteArgs a = cell;
    const double ax = double{r.ShadowXScale} * r.ShadowScaling;
    const double ay = double{r.ShadowYScale} * r.ShadowScaling;
    Frame(a, r, ax, ay, r.X, r.Y, dx + static_cast<float>(r.ShadowXOffset), dy + static_cast<float>(r.ShadowYOffset));
    a.Angle = draw::TableRadians(r.ShadowRotation);
    a.Color = ShadowColor(r);
    DrawBlended(r, a, source);
  }
  draw::SpriteArgs a = cell;
  Frame(a, r, double{r.XScaled} * r.Scaled, double{r.YScaled} * r.Scaled, r.X, r.Y, dx, dy);
  const ShakeJolt jolt = StepSpriteShake(sprite);
  a.X += static_cast<float>(jolt.X);
  a.Y += static_cast<float>(jolt.Y);
  a.Angle = draw::TableRadians(r.Rotate);
  a.Color = SpriteColor(r);
  DrawBlended(r, a, source);
  if (particles && r.ParticleOnTop) RenderParticles(sprite);
}

// The update and drawing of one sprite in the range passes.
void UpdateAndDraw(int32_t sprite, const char* source) {
  UpdateSprite(sprite);
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  if (r.Enabled == 0) {
    if (r.ParticleStyle > 0) RenderParticles(sprite);
  } else {
    DrawSprite(sprite, source);
  }
}

}  // namespace

void Sprite::Render() {
  SpriteState& sprites = SpriteLayer();
  draw::UseBlend(false);
  const int32_t total = sprites.SpriteTotal();
  for (int32_t p = 1; p <= total; ++p) {
    const int32_t s = sprites.ZList[p];
    const SpriteRecord& r = sprites.SpriteTable[s];
    if (r.Enabled == 0) {
      // A sprite whose Delay runs out here moves and shows from the next frame on.
      if (r.Delay != 0)
        StepSpriteDelay(s);
      else if (r.ParticleStyle > 0)
        RenderParticles(s);
      continue;
    }
    if (!StepSprite(s)) continue;
    DrawSprite(s, "Sprite.Render");
  }
}

void Sprite::RenderFast(bool /*RenderParticles*/) {
  SpriteState& sprites = SpriteLayer();
  draw::UseBlend(false);
  const int32_t total = sprites.SpriteTotal();
  for (int32_t p = 1; p <= total; ++p) {
    const int32_t s = sprites.ZList[p];
    if (sprites.SpriteTable[s].Enabled != 0) DrawSprite(s, "Sprite.RenderFast");
  }
}

void Sprite::RenderSprites(int32_t StartingSprite, int32_t EndingSprite) {
  SpriteState& sprites = SpriteLayer();
  draw::UseBlend(false);
  const int32_t total = sprites.SpriteTotal();
  for (int32_t p = 1; p <= total; ++p) {
    const int32_t s = sprites.ZList[p];
    if (s >= StartingSprite && s <= EndingSprite) UpdateAndDraw(s, "Sprite.RenderSprites");
  }
}

void Sprite::RenderSprite(int32_t Sprite) {
  CheckSpriteRange(Sprite, Sprite);
  draw::UseBlend(false);
  UpdateAndDraw(Sprite, "Sprite.RenderSprite");
}

void Sprite::RenderEngine(int32_t StartingSprite, int32_t EndingSprite) {
  CheckSpriteRange(StartingSprite, EndingSprite);
  for (int32_t s = StartingSprite; s <= EndingSprite; ++s) UpdateSprite(s);
}

void Sprite::RenderCopyOf(int32_t Sprite, float Xpos, float Ypos) {
  const SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  draw::UseBlend(false);
  draw::SpriteArgs a = Cell(r);
  Frame(a, r, double{r.XScaled} * r.Scaled, double{r.YScaled} * r.Scaled, Xpos, Ypos, 0, 0);
  a.Angle = draw::TableRadians(r.Rotate);
  // The shadow of a copy lies exactly under it: only its colour is its own.
  if (r.ShadowState) {
    a.Color = ShadowColor(r);
    DrawBlended(r, a, "Sprite.RenderCopyOf");
  }
  a.Color = SpriteColor(r);
  DrawBlended(r, a, "Sprite.RenderCopyOf");
}

}  // namespace kwz
