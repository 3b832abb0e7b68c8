/*
 * Answers whether sprites touch each other or a given area, and stores the shape each sprite is
 * tested with. The setters write unscaled offsets and sizes into the sprite record; each query
 * turns them into a world-pixel shape from the current position and scale, so nothing has to be
 * refreshed after a sprite moves. The range queries share two scans, one stopping at the first hit
 * and one marking every sprite, and a shape rule decides whether the stored form is used or one
 * form is forced on both sides.
 */
#include <kwz210/SpriteCollide.h>

#include <string>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/SpriteInputTests.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// A sprite's collision shape in world pixels: a box from (x, y) of w x h, or a circle of
// radius r about (x, y).
struct CollideShape {
  // A circle leaves w and h at 0 and a box leaves r at 0; GetArea passes these zeros on to its
  // caller.
  bool circle = false;
  float x = 0, y = 0, w = 0, h = 0, r = 0;
};

// Own lets each sprite use the form it was set to, so a box can meet a circle; Box and Circle
// force that form on both sprites of a pair.
enum class ShapeRule { Own, Box, Circle };

const SpriteRecord& Record(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// Both switches must be on: a hidden sprite neither hits nor is hit, even while its collision flag
// is still set.
bool Collidable(const SpriteRecord& r) { return r.Enabled != 0 && r.CollideEnabled; }

// The circle is centred on (X, Y) plus the scaled offsets whatever the origin; the axis
// scales move the centre but only the overall scale sizes the radius.
CollideShape CircleOf(const SpriteRecord& r) {
  // With XScaled 2 and Scaled 1.5, sx is 3: an offset of 4 moves the centre by 12, while a radius
  // of 10 becomes 15.
  const double sx = double{r.XScaled} * r.Scaled;
  const double sy = double{r.YScaled} * r.Scaled;
  CollideShape s;
  s.circle = true;
  s.x = static_cast<float>(r.X + r.CollideXOffset * sx);
  s.y = static_cast<float>(r.Y + r.CollideYOffset * sy);
  s.r = static_cast<float>(double{r.CollideRadius} * r.Scaled);
  return s;
}

// The offsets count from the cell's top-left corner, so a centred sprite moves back by
// half its cell (not half its box).
CollideShape BoxOf(const SpriteRecord& r) {
  const double sx = double{r.XScaled} * r.Scaled;
  const double sy = double{r.YScaled} * r.Scaled;
  double left = r.X + r.CollideXOffset * sx;
  double top = r.Y + r.CollideYOffset * sy;
  // A 32-wide cell at X 100 with offset 4 and scale 2 gives 100 + 8 - 32 = 76 as the left edge;
  // with a top-left origin it stays 108.
  if (!r.OriginTopLeft) {
    left -= r.Width * sx / 2;
    top -= r.Height * sy / 2;
  }
  CollideShape s;
  s.x = static_cast<float>(left);
  s.y = static_cast<float>(top);
  s.w = static_cast<float>(r.CollideWidth * sx);
  s.h = static_cast<float>(r.CollideHeight * sy);
  return s;
}

// A forced form reads its own fields whichever setter ran last. The offsets are shared by both
// forms, so they count from the cell corner for a box and from (X, Y) for a circle.
CollideShape ShapeOf(const SpriteRecord& r, ShapeRule rule) {
  switch (rule) {
    case ShapeRule::Box: return BoxOf(r);
    case ShapeRule::Circle: return CircleOf(r);
    case ShapeRule::Own: break;
  }
  return r.CollideAsCircle ? CircleOf(r) : BoxOf(r);
}

// The mixed test takes the circle first, so the arguments are swapped when b is the circle.
bool Collide(const CollideShape& a, const CollideShape& b) {
  if (a.circle && b.circle) return CollideCircles(a.x, a.y, a.r, b.x, b.y, b.r);
  if (a.circle) return CollideCircleBox(a.x, a.y, a.r, b.x, b.y, b.w, b.h);
  if (b.circle) return CollideCircleBox(b.x, b.y, b.r, a.x, a.y, a.w, a.h);
  return CollideBoxes(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h);
}

// A non-empty range must lie inside the table; checked before the scan reads anything.
void CheckRange(int32_t startSprite, int32_t endSprite, const char* source) {
  // An empty range passes whatever its bounds are, since the scans then read no sprite.
  if (startSprite > endSprite) return;
  const int32_t total = SpriteLayer().SpriteTotal();
  if (startSprite < 1 || endSprite > total) {
    Raise(err::SubscriptOutOfRange, source,
          "Sprites " + std::to_string(startSprite) + " to " + std::to_string(endSprite) + " are outside 1 to " +
              std::to_string(total));
  }
}

// Returns the lowest-numbered sprite hit, or 0 for none; 0 is free for this because accepted
// ranges start at 1. The range is checked before the sprite's own switches, so a bad range raises
// even when the sprite cannot collide.
int32_t FirstHit(int32_t sprite, int32_t startSprite, int32_t endSprite, ShapeRule rule, const char* source) {
  const SpriteRecord& self = Record(sprite);
  CheckRange(startSprite, endSprite, source);
  if (!Collidable(self)) return 0;
  // The sprite's own shape is the same for the whole scan, so it is built once; the others are
  // built only after they pass the cheaper checks.
  const CollideShape shape = ShapeOf(self, rule);
  for (int32_t i = startSprite; i <= endSprite; ++i) {
    const SpriteRecord& other = Record(i);
    // The sprite may lie inside the range it is tested against; it is skipped, or it would find
    // itself.
    if (i != sprite && Collidable(other) && Collide(shape, ShapeOf(other, rule))) return i;
  }
  return 0;
}

// Marks are indexed by sprite number, not by place in the range: testing sprites 3 to 5 needs an
// array of at least 6 entries and writes only entries 3, 4 and 5.
bool MarkHits(int32_t sprite, int32_t startSprite, int32_t endSprite, std::vector<uint8_t>& marks, ShapeRule rule,
              const char* source) {
  const SpriteRecord& self = Record(sprite);
  CheckRange(startSprite, endSprite, source);
  // The whole range must fit the caller's array, so nothing is half-written.
  if (startSprite <= endSprite && static_cast<uint64_t>(endSprite) >= marks.size()) {
    Raise(err::SubscriptOutOfRange, source,
          "Sprite " + std::to_string(endSprite) + " is beyond the array of " + std::to_string(marks.size()) +
              " entries");
  }
  // This return comes before any mark is written, so the array keeps what it held and the caller
  // must go by the result.
  if (!Collidable(self)) return false;
  const CollideShape shape = ShapeOf(self, rule);
  bool any = false;
  for (int32_t i = startSprite; i <= endSprite; ++i) {
    const SpriteRecord& other = Record(i);
    const bool hit = i != sprite && Collidable(other) && Collide(shape, ShapeOf(other, rule));
    // Misses are written as 0 too, which clears marks left in the range by an earlier call.
    marks[static_cast<std::size_t>(i)] = hit ? 1 : 0;
    any = any || hit;
  }
  return any;
}

// The given shape is in world pixels and is not scaled with the sprite.
bool IsOver(int32_t sprite, const CollideShape& given) {
  const SpriteRecord& r = Record(sprite);
  return Collidable(r) && Collide(ShapeOf(r, ShapeRule::Own), given);
}

}  // namespace

// Visible outside this unit so that other engine code tests a rectangle under the same rules as
// IsOverBox.
bool SpriteOverlapsRect(const SpriteRecord& r, float x, float y, float width, float height) {
  return Collidable(r) && Collide(ShapeOf(r, ShapeRule::Own), CollideShape{false, x, y, width, height, 0});
}

int32_t SpriteCollide::Check(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const {
  return FirstHit(Sprite, StartSprite, EndSprite, ShapeRule::Own, "SpriteCollide.Check");
}

// Reports the shape without looking at either switch, so a sprite that is off or not collidable
// still gives its area.
KWZCollideArea SpriteCollide::GetArea(int32_t Sprite) const {
  const CollideShape s = ShapeOf(Record(Sprite), ShapeRule::Own);
  KWZCollideArea area;
  area.Xpos = s.x;
  area.Ypos = s.y;
  area.IsCircle = s.circle;
  area.Width = s.w;
  area.Height = s.h;
  area.Radius = s.r;
  return area;
}

bool SpriteCollide::CheckArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite,
                               std::vector<uint8_t>& CollideArray) const {
  return MarkHits(Sprite, StartSprite, EndSprite, CollideArray, ShapeRule::Own, "SpriteCollide.CheckArray");
}

// Choosing a shape also switches collision on. The box size is kept, so CheckBoxes can still use
// it, but the offsets are replaced.
void SpriteCollide::SetAsCircle(int32_t Sprite, float Radius, float XOffset, float YOffset) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.CollideRadius = Radius;
  r.CollideXOffset = XOffset;
  r.CollideYOffset = YOffset;
  r.CollideAsCircle = true;
  r.CollideEnabled = true;
}

// The radius is left as it was, and CheckCircles goes on using it for this sprite.
void SpriteCollide::SetAsBox(int32_t Sprite, float XOffset, float YOffset, float Width, float Height) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.CollideXOffset = XOffset;
  r.CollideYOffset = YOffset;
  r.CollideWidth = Width;
  r.CollideHeight = Height;
  r.CollideAsCircle = false;
  r.CollideEnabled = true;
}

// Takes the sprite out of the tests or puts it back without losing its shape.
void SpriteCollide::Enabled(int32_t Sprite, bool value) { SpriteLayer().SpriteTable[Sprite].CollideEnabled = value; }

bool SpriteCollide::Enabled(int32_t Sprite) const { return Record(Sprite).CollideEnabled; }

int32_t SpriteCollide::CheckBoxes(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const {
  return FirstHit(Sprite, StartSprite, EndSprite, ShapeRule::Box, "SpriteCollide.CheckBoxes");
}

bool SpriteCollide::CheckBoxesArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite,
                                    std::vector<uint8_t>& CollideArray) const {
  return MarkHits(Sprite, StartSprite, EndSprite, CollideArray, ShapeRule::Box, "SpriteCollide.CheckBoxesArray");
}

bool SpriteCollide::IsOverCircle(int32_t Sprite, float Xpos, float Ypos, float Radius) const {
  return IsOver(Sprite, CollideShape{true, Xpos, Ypos, 0, 0, Radius});
}

bool SpriteCollide::IsOverBox(int32_t Sprite, float Xpos, float Ypos, float Width, float Height) const {
  return SpriteOverlapsRect(Record(Sprite), Xpos, Ypos, Width, Height);
}

// Every sprite counts as a circle here, including those set as boxes, so the result depends on the
// radius each record holds.
int32_t SpriteCollide::CheckCircles(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const {
  return FirstHit(Sprite, StartSprite, EndSprite, ShapeRule::Circle, "SpriteCollide.CheckCircles");
}

bool SpriteCollide::CheckCirclesArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite,
                                      std::vector<uint8_t>& CollideArray) const {
  return MarkHits(Sprite, StartSprite, EndSprite, CollideArray, ShapeRule::Circle,
                  "SpriteCollide.CheckCirclesArray");
}

}  // namespace kwz
