// The particle step and draw of one sprite's emitter.
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TextureDraw.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// Runs the emitter of one sprite: a step may emit one particle, then moves, ages and ends those in
// slots 1 to ParticleTotal, and a separate draw puts them on screen without changing them. Alpha
// is the life of a slot: above 0 it is moved and faded, otherwise it is killed. The particle's
// kind decides whether it flies free, follows the sprite along one axis or stays tied to the
// turned emission point. SetDirectionVector leaves its result in the shared core state, so each
// result must be used before the next call overwrites it.
constexpr const char* kSource = "Sprite";

// The emission point turned with the sprite: XOffset to its side, YOffset behind it.
void TurnedPoint(const SpriteRecord& r, float& x, float& y) {
  const float rotate = r.Rotate;
  // The side angle is Rotate minus 90, brought back into 1 to 360 for whole degrees: 90 gives 360,
  // 91 gives 1 and 0 gives 270. The half turn below wraps the same way at 181.
  SetDirectionVector(rotate >= 91 ? rotate - 90 : rotate + 270, r.ParticleXOffset);
  const CoreState& s = State();
  x = r.X + s.DirectionX;
  y = r.Y + s.DirectionY;
  SetDirectionVector(rotate >= 181 ? rotate - 180 : rotate + 180, r.ParticleYOffset);
  x += s.DirectionX;
  y += s.DirectionY;
}

void Emit(SpriteRecord& r, float d) {
  if (r.ParticleKind == 3) {
    // Only a move to another whole pixel counts, so a crawling sprite does not smear.
    const float px = std::floor(r.X), py = std::floor(r.Y);
    // A resting sprite returns before the delay is counted, so time spent still brings the next
    // particle no nearer.
    if (px == r.ParticleLastX && py == r.ParticleLastY) return;
    r.ParticleLastX = px;
    r.ParticleLastY = py;
  }
  r.ParticleDelayLeft -= d;
  // A delay that lands exactly on 0 still waits; only a negative remainder emits.
  if (r.ParticleDelayLeft >= 0) return;
  // The overshoot is dropped: at most one particle a frame, however long the frame.
  r.ParticleCursor += 1;
  r.ParticleDelayLeft = r.ParticleDelay;
  // Slots are reused in a ring from 1: with a total of 3 the cursor goes 1, 2, 3, 1.
  if (r.ParticleCursor > r.ParticleTotal) r.ParticleCursor = 1;
  ParticleEntry& e = r.Particles[CLng(r.ParticleCursor)];
  // With ParticleLeaveOn a live particle is never overwritten. The turn is spent all the same, as
  // cursor and delay have already moved on.
  if (r.ParticleLeaveOn && e.Alpha > 0) return;

  const CoreState& s = State();
  if (r.ParticleKind == 6) {
    TurnedPoint(r, e.X, e.Y);
    SetDirectionVector(r.Rotate, r.ParticleXSpeedStart);
    // Negated, so the particle leaves against the sprite's facing. ParticleXSpeedStart is the
    // whole speed here.
    e.XSpeed = -s.DirectionX;
    e.YSpeed = -s.DirectionY;
  } else {
    e.XSpeed = r.ParticleXSpeedStart;
    e.YSpeed = r.ParticleYSpeedStart;
    e.X = r.ParticleXOffset + r.X;
    e.Y = r.ParticleYOffset + r.Y;
    if (r.ParticleRandomPlacement) {
      const float j = r.ParticleRandomPlacementScale;
      // Centres the scatter on the emission point: at scale 1 a draw from 1 to 32 becomes -15 to
      // 16.
      e.X += static_cast<float>(RandomRange(1, CLng(32 * j))) - 16 * j;
      e.Y += static_cast<float>(RandomRange(1, CLng(32 * j))) - 16 * j;
    }
  }
  e.TravelX = e.TravelY = 0;
  e.Alpha = r.ParticleAlphaStart;
  e.AlphaDir = r.ParticleAlphaDirection;
  // Without random colour the slot keeps the colour it already holds.
  if (r.ParticleRandomColor) {
    e.Red = static_cast<float>(RandomRange(10, 255));
    e.Green = static_cast<float>(RandomRange(10, 255));
    e.Blue = static_cast<float>(RandomRange(10, 255));
  }
  e.Rotation = r.ParticleRandomRotate ? static_cast<float>(RandomRange(0, 360)) : r.Rotate;
  e.RotationDir = r.ParticleRotateDir;
  if (r.ParticleRandomRotateStartDir && ChanceRoll(50)) e.RotationDir = -e.RotationDir;
  e.Scale = r.ParticleScaleStart;
  e.ScaleDir = r.ParticleScaleDirection;
}

void ScaleStep(ParticleEntry& e, float d) {
  e.Scale += e.ScaleDir * d;
  // Stops at 0, as a negative scale would turn the image over. The particle stays live until its
  // Alpha ends.
  if (e.Scale < 0) e.Scale = 0;
}

void SpinStep(ParticleEntry& e, float d) { SpinDegrees(e.Rotation, e.RotationDir * d); }

void Move(const SpriteRecord& r, ParticleEntry& e, float d) {
  const SpriteState& sprites = SpriteLayer();
  const float kind = r.ParticleKind;
  if (kind == 0 || kind == 3 || kind == 6) {
    // Position moves before speed changes: speed 10, thrust 2 and a step of 0.5 move it 5, then
    // leave speed 11. MiscAddX and MiscAddY push these free kinds only.
    e.X += (sprites.MiscAddX + e.XSpeed) * d;
    e.XSpeed += r.ParticleXSpeedThrust * d;
    e.Y += (sprites.MiscAddY + e.YSpeed) * d;
    e.YSpeed += r.ParticleYSpeedThrust * d;
    ScaleStep(e, d);
    SpinStep(e, d);
  } else if (kind == 1) {
    e.TravelX += e.XSpeed * d;
    // Rebuilt from the sprite's present position plus the distance travelled so far, so the
    // particle is carried along with the sprite. Kind 2 does the same along Y.
    e.X = r.ParticleXOffset + r.X + e.TravelX;
    e.XSpeed += r.ParticleXSpeedThrust * d;
    e.Y = r.ParticleYOffset + r.Y;
    e.YSpeed += r.ParticleYSpeedThrust * d;
    ScaleStep(e, d);
    SpinStep(e, d);
  } else if (kind == 2) {
    e.TravelY += e.YSpeed * d;
    e.Y = r.ParticleYOffset + r.Y + e.TravelY;
    e.YSpeed += r.ParticleYSpeedThrust * d;
    e.X = r.ParticleXOffset + r.X;
    e.XSpeed += r.ParticleXSpeedThrust * d;
    ScaleStep(e, d);
    SpinStep(e, d);
  } else if (kind == 4 || kind == 5) {
    TurnedPoint(r, e.X, e.Y);
    // Kind 5 with random rotation lets each particle keep and spin its own.
    const bool ownSpin = kind == 5 && r.ParticleRandomRotate;
    if (!ownSpin) e.Rotation = r.Rotate;
    // Must follow TurnedPoint, which overwrites the same direction. XSpeed serves as a distance
    // from the emission point here, so it is not multiplied by the step.
    SetDirectionVector(r.Rotate, e.XSpeed);
    const CoreState& s = State();
    e.X -= s.DirectionX;
    e.Y -= s.DirectionY;
    e.XSpeed += r.ParticleXSpeedThrust * d;
    ScaleStep(e, d);
    if (kind == 5) SpinStep(e, d);
  }
}

}  // namespace

void StepSpriteParticles(int32_t sprite) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  if (!(r.ParticleStyle > 0)) return;
  const float d = State().Delta;
  // Only emission depends on the sprite being on; particles already out finish their life after it
  // goes off. A new one is moved in the same step.
  if (r.Enabled > 0) Emit(r, d);
  const int32_t total = CLng(r.ParticleTotal);
  for (int32_t i = 1; i <= total; ++i) {
    ParticleEntry& e = r.Particles[i];
    if (!(e.Alpha > 0)) {
      KillParticle(e);  // one that landed on 0 last frame was shown then; not again
      continue;
    }
    Move(r, e, d);
    e.Alpha += e.AlphaDir * d;
    if (e.Alpha < 0) KillParticle(e);
  }
}

void DrawSpriteParticles(int32_t sprite, bool under) {
  const MapViewRecord& view = State().MapView;
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  // Draws only in the pass that matches ParticleOnTop, so calling once with true and once with
  // false draws the particles once.
  if (!(r.ParticleStyle > 0) || static_cast<bool>(r.ParticleOnTop) == under) return;
  const int32_t total = CLng(r.ParticleTotal);
  const int32_t slot = CLng(r.ParticleTexture);
  const int32_t left = CLng(r.ParticleSrcX), top = CLng(r.ParticleSrcY);
  const int32_t right = CLng(left + r.ParticleWidth), bottom = CLng(top + r.ParticleHeight);
  const int32_t halfW = CLng(r.ParticleWidth) / 2, halfH = CLng(r.ParticleHeight) / 2;
  // The camera is floored, so a fractional scroll position does not add a fraction to where
  // particles land.
  const float originX = -draw::Floor(view.X) + static_cast<float>(view.ScreenX);
  const float originY = -draw::Floor(view.Y) + static_cast<float>(view.ScreenY);
  if (r.ParticleBlend) draw::UseBlend(true);
  for (int32_t i = 1; i <= total; ++i) {
    const ParticleEntry& e = r.Particles[i];
    if (!ParticleShown(e)) continue;
    draw::SpriteArgs a;
    a.Left = left;
    a.Top = top;
    a.Right = right;
    a.Bottom = bottom;
    a.ScaleX = e.Scale * r.ParticleXScale;
    a.ScaleY = e.Scale * r.ParticleYScale;
    a.CenterX = static_cast<float>(halfW) * r.ParticleXScale * e.Scale;
    a.CenterY = static_cast<float>(halfH) * r.ParticleYScale * e.Scale;
    a.Angle = draw::TableRadians(e.Rotation);
    a.X = draw::CentredPos(e.X, double{r.ParticleXScale} * r.ParticleWidth * e.Scale) + originX;
    a.Y = draw::CentredPos(e.Y, double{r.ParticleYScale} * r.ParticleHeight * e.Scale) + originY;
    a.Color = draw::PackColor(e.Alpha, CLng(e.Red), CLng(e.Green), CLng(e.Blue));
    draw::DrawSprite(slot, a, kSource);
  }
  if (r.ParticleBlend) draw::UseBlend(false);
}

}  // namespace kwz
