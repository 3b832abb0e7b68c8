// Moving sprites by a step, finding free and random sprites, measuring between two
// sprites, counting and switching every sprite off.
#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteTables.h"

namespace kwz {

namespace {

// The displacement for one call, already scaled when asked for, so the move helpers below never
// look at the frame time.
struct Step {
  float dx, dy;
};

// With WithDelta the directions are speeds multiplied by the frame's Delta: XDir 0.2 and a Delta
// of 16 give a step of 3.2. Without it they are distances, applied in full however long the frame
// took.
Step MakeStep(float XDir, float YDir, bool WithDelta) {
  if (!WithDelta) return {XDir, YDir};
  const float delta = State().Delta;
  return {XDir * delta, YDir * delta};
}

// Bounds for a sprite's X and Y position; its width and height play no part.
struct Box {
  float XMin, YMin, XMax, YMax;
};

// Tests are strict, so a position exactly on a bound stays there.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Past one bound lands exactly on the other; the overshoot is dropped.
float WrapOver(float v, float lo, float hi) {
  if (v < lo) return hi;
  if (v > hi) return lo;
  return v;
}

// Only X and Y are written, so unlike MoveWithAnchor the anchor stays behind. With XMax 100, X 95
// and a step of 10 end at 100.
void MoveClamped(SpriteRecord& r, Step s, const Box& b) {
  r.X = Clamp(r.X + s.dx, b.XMin, b.XMax);
  r.Y = Clamp(r.Y + s.dy, b.YMin, b.YMax);
}

// Each axis wraps on its own and the anchor stays. With bounds 0 to 100, X 95 and a step of 10
// reach 105 and land on 0, not on 5.
void MoveWrapped(SpriteRecord& r, Step s, const Box& b) {
  r.X = WrapOver(r.X + s.dx, b.XMin, b.XMax);
  r.Y = WrapOver(r.Y + s.dy, b.YMin, b.YMax);
}

// The anchor moves too, so an orbit or a wave travels with its sprite.
void MoveWithAnchor(SpriteRecord& r, Step s) {
  r.X += s.dx;
  r.Y += s.dy;
  r.AnchorX += s.dx;
  r.AnchorY += s.dy;
}

// Runs f on every record of a range, after checking the whole range.
template <class F>
void ForRange(int32_t first, int32_t last, F&& f) {
  // The check comes before the first call of f, so a bad range changes no record; an empty one
  // passes and the loop does not run.
  CheckSpriteRange(first, last);
  SpriteState& sprites = SpriteLayer();
  for (int32_t i = first; i <= last; ++i) f(sprites.SpriteTable[i]);
}

bool IsOn(const SpriteRecord& r) { return r.Enabled > 0; }

// A negative id accepts every record, while 0 is a real filter: (-1, 0) takes any ID1 but only
// records whose ID2 is 0, the value a reset leaves.
bool PassesIDs(const SpriteRecord& r, int32_t id1, int32_t id2) {
  return (id1 < 0 || r.ID1 == id1) && (id2 < 0 || r.ID2 == id2);
}

// The centre of an origin-top-left sprite's unscaled cell, else its position.
KWZXY ReferencePoint(int32_t sprite) {
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  if (!r.OriginTopLeft) return {r.X, r.Y};
  // Dividing by 2.0 keeps the half pixel of an odd cell: X 10 and Width 33 give 26.5.
  return {static_cast<float>(double{r.X} + r.Width / 2.0), static_cast<float>(double{r.Y} + r.Height / 2.0)};
}

// Walks the whole table on every call, and pred sees only sprites that are on.
template <class Pred>
int32_t CountOn(Pred&& pred) {
  int32_t n = 0;
  for (const SpriteRecord& r : SpriteLayer().SpriteTable) {
    if (IsOn(r) && pred(r)) ++n;
  }
  return n;
}

}  // namespace

void Sprite::AddToPos(int32_t Sprite, float XDir, float YDir, bool WithDelta) {
  MoveWithAnchor(SpriteLayer().SpriteTable[Sprite], MakeStep(XDir, YDir, WithDelta));
}

void Sprite::AddToPosWrapRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, float XMin,
                               float YMin, float XMax, float YMax, bool WithDelta) {
  const Step s = MakeStep(XDir, YDir, WithDelta);
  const Box b{XMin, YMin, XMax, YMax};
  // The step and box are built once above, so every sprite of the range moves by the same amount.
  ForRange(StartSprite, EndSprite, [&](SpriteRecord& r) { MoveWrapped(r, s, b); });
}

void Sprite::AddToPosRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, bool WithDelta) {
  const Step s = MakeStep(XDir, YDir, WithDelta);
  ForRange(StartSprite, EndSprite, [&](SpriteRecord& r) { MoveWithAnchor(r, s); });
}

void Sprite::AddToPosLimit(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                           bool WithDelta) {
  MoveClamped(SpriteLayer().SpriteTable[Sprite], MakeStep(XDir, YDir, WithDelta), Box{XMin, YMin, XMax, YMax});
}

void Sprite::AddToPosLimitRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, float XMin,
                                float YMin, float XMax, float YMax, bool WithDelta) {
  const Step s = MakeStep(XDir, YDir, WithDelta);
  const Box b{XMin, YMin, XMax, YMax};
  ForRange(StartSprite, EndSprite, [&](SpriteRecord& r) { MoveClamped(r, s, b); });
}

// Makes a single draw and does not search on, so 0 does not prove that no sprite qualifies. If
// only sprite 4 of 1..10 is on, any other draw returns 0.
int32_t Sprite::Get1OnRandomRange(int32_t StartSprite, int32_t EndSprite, int32_t WithID1, int32_t WithID2) const {
  // A draw over a reversed range would land outside it; an empty range has no sprite.
  if (StartSprite > EndSprite) return 0;
  CheckSpriteRange(StartSprite, EndSprite);
  const int32_t pick = RandomRange(StartSprite, EndSprite);
  const SpriteRecord& r = SpriteLayer().SpriteTable[pick];
  return IsOn(r) && PassesIDs(r, WithID1, WithID2) ? pick : 0;
}

// Returns the lowest free index, or 0. Nothing is reserved: a second call returns the same sprite
// until its Enabled, Delay or IDs change.
int32_t Sprite::Get1AvailableRange(int32_t StartSprite, int32_t EndSprite, int32_t WithID1, int32_t WithID2) const {
  CheckSpriteRange(StartSprite, EndSprite);
  const SpriteState& sprites = SpriteLayer();
  for (int32_t i = StartSprite; i <= EndSprite; ++i) {
    const SpriteRecord& r = sprites.SpriteTable[i];
    // A sprite that is off but has a Delay of 500 is still waiting to switch itself on, so it is
    // not free.
    if (r.Enabled == 0 && r.Delay == 0 && PassesIDs(r, WithID1, WithID2)) return i;
  }
  return 0;
}

// With a total of 0 the range is 1..0, which passes the check and yields 0.
int32_t Sprite::Get1Available(int32_t WithID1, int32_t WithID2) const {
  return Get1AvailableRange(1, SpriteLayer().SpriteTotal(), WithID1, WithID2);
}

// Measures between reference points, so sprites with different origin settings compare centre to
// centre when the others are positioned by their centre. Scaling is ignored.
float Sprite::GetDistanceBetweenSprites(int32_t Sprite1, int32_t Sprite2) const {
  const KWZXY a = ReferencePoint(Sprite1);
  const KWZXY b = ReferencePoint(Sprite2);
  return GetDistancePx(a.X, a.Y, b.X, b.Y);
}

void Sprite::AddToPosWrap(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                          bool WithDelta) {
  MoveWrapped(SpriteLayer().SpriteTable[Sprite], MakeStep(XDir, YDir, WithDelta), Box{XMin, YMin, XMax, YMax});
}

// Always scales by Delta, and leaves the anchor where it is, unlike AddToPos.
void Sprite::YAdd(int32_t Sprite, float value) { SpriteLayer().SpriteTable[Sprite].Y += value * State().Delta; }

void Sprite::XAdd(int32_t Sprite, float value) { SpriteLayer().SpriteTable[Sprite].X += value * State().Delta; }

// The size of the table, whether its sprites are on or off.
int32_t Sprite::GetInitializedTotal() const { return SpriteLayer().SpriteTotal(); }

int32_t Sprite::GetHowManyOn() const {
  return CountOn([](const SpriteRecord&) { return true; });
}

// The id is matched exactly; a negative one is no wildcard here, as it is in the Get1 searches.
int32_t Sprite::GetHowManyOnWithID2(int32_t id) const {
  return CountOn([id](const SpriteRecord& r) { return r.ID2 == id; });
}

int32_t Sprite::GetHowManyOnWithID1(int32_t id) const {
  return CountOn([id](const SpriteRecord& r) { return r.ID1 == id; });
}

// Argument order matters: the first sprite is where the angle is taken from, as in the rotation
// timer that turns a sprite toward its target.
float Sprite::GetAngleBetweenSprites(int32_t Sprite1, int32_t Sprite2) const {
  const KWZXY a = ReferencePoint(Sprite1);
  const KWZXY b = ReferencePoint(Sprite2);
  return GetAngleDeg(a.X, a.Y, b.X, b.Y);
}

// An empty range gives false, since no sprite is found on.
bool Sprite::IsAnyOfTheseOn(int32_t StartSprite, int32_t EndSprite, bool WithEngineDelay) const {
  CheckSpriteRange(StartSprite, EndSprite);
  const SpriteState& sprites = SpriteLayer();
  for (int32_t i = StartSprite; i <= EndSprite; ++i) {
    const SpriteRecord& r = sprites.SpriteTable[i];
    if (IsOn(r) || (WithEngineDelay && r.Delay > 0)) return true;
  }
  return false;
}

// An empty range gives true, since no sprite fails the test.
bool Sprite::IsAllOfTheseOn(int32_t StartSprite, int32_t EndSprite, bool WithEngineDelay) const {
  CheckSpriteRange(StartSprite, EndSprite);
  const SpriteState& sprites = SpriteLayer();
  for (int32_t i = StartSprite; i <= EndSprite; ++i) {
    const SpriteRecord& r = sprites.SpriteTable[i];
    // An off sprite with Delay 300 passes when WithEngineDelay is set and fails the range
    // otherwise.
    if (!IsOn(r) && (!WithEngineDelay || r.Delay == 0)) return false;
  }
  return true;
}

void Sprite::TurnOffAll(bool ClearEngineDelay, bool TurnOffParticle) {
  const int32_t total = SpriteLayer().SpriteTotal();
  // Sprites already off go through TurnOff as well, so the two flags reach their pending delays
  // and particles too.
  for (int32_t s = 1; s <= total; ++s) TurnOff(s, ClearEngineDelay, TurnOffParticle);
}

}  // namespace kwz
