/*
 * Works out where a sprite is heading, or where another sprite or a point lies from it, as a
 * direction code or an angle. The codes come from the signs of a whole-pixel difference in
 * DirectionCodeOfSigns, while AngleToSprite uses unrounded centres. The overloads that take sprite
 * numbers look the records up in the sprite table and pass them on.
 */
#include "sprites/DirectionCodes.h"

#include <cmath>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// A sprite's centre in whole pixels, whatever its origin: the direction codes between
// sprites and points compare these.
double WholeCentreX(const SpriteRecord& r) { return RoundHalfEven(std::floor(r.X) + r.Width / 2.0); }
double WholeCentreY(const SpriteRecord& r) { return RoundHalfEven(std::floor(r.Y) + r.Height / 2.0); }

}  // namespace

// With OriginTopLeft, X 10 and Width 32 give 26; otherwise X already is the centre.
float CentreX(const SpriteRecord& r) { return r.OriginTopLeft ? r.X + static_cast<float>(r.Width) / 2.0f : r.X; }
float CentreY(const SpriteRecord& r) { return r.OriginTopLeft ? r.Y + static_cast<float>(r.Height) / 2.0f : r.Y; }

// Y grows downwards, so a negative dy means up. The diagonals run clockwise: 1 up-right, 3
// down-right, 5 down-left, 7 up-left.
int32_t DirectionCodeOfSigns(double dx, double dy) {
  if (dx == 0) return dy < 0 ? kDirectionUp : (dy > 0 ? kDirectionDown : kDirectionNone);
  if (dx > 0) return dy < 0 ? 1 : (dy > 0 ? 3 : kDirectionRight);
  return dy < 0 ? 7 : (dy > 0 ? 5 : kDirectionLeft);
}

// Rounding drops slow drift: (0.5, -2) becomes (0, -2) and counts as straight up, while 0.6 rounds
// to 1 and makes it a diagonal.
int32_t DirectionCodeOfVelocity(float xdir, float ydir) {
  return DirectionCodeOfSigns(RoundHalfEven(xdir), RoundHalfEven(ydir));
}

int32_t GetDirectionCode(int32_t sprite) {
  const SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  return DirectionCodeOfVelocity(r.XDir, r.YDir);
}

int32_t DirectionCodeToSprite(const SpriteRecord& own, const SpriteRecord& other) {
  return DirectionCodeOfSigns(WholeCentreX(other) - WholeCentreX(own), WholeCentreY(other) - WholeCentreY(own));
}

int32_t DirectionCodeToSprite(int32_t sprite, int32_t otherSprite) {
  const auto& table = SpriteLayer().SpriteTable;
  return DirectionCodeToSprite(table[sprite], table[otherSprite]);
}

// X 10.7 with Width 5 gives 12.5, rounded to 12, so a point at 12.9 is level with it in X.
int32_t DirectionCodeToPoint(const SpriteRecord& own, float x, float y) {
  return DirectionCodeOfSigns(std::floor(x) - WholeCentreX(own), std::floor(y) - WholeCentreY(own));
}

int32_t DirectionCodeToPoint(int32_t sprite, float x, float y) {
  return DirectionCodeToPoint(SpriteLayer().SpriteTable[sprite], x, y);
}

float AngleToSprite(int32_t sprite, int32_t otherSprite) {
  const auto& table = SpriteLayer().SpriteTable;
  const SpriteRecord& own = table[sprite];
  const SpriteRecord& other = table[otherSprite];
  return GetAngleDeg(CentreX(own), CentreY(own), CentreX(other), CentreY(other));
}

void AddTurnedOffset(float& x, float& y, float rotate, float xoffset, float yoffset) {
  // std::fmod keeps the sign: -90 stays -90 and becomes 270, which gives direction 180 for the X
  // offset and 90 for the Y offset.
  float turn = std::fmod(rotate, 360.0f);
  if (turn < 0) turn += 360.0f;
  // SetDirectionVector leaves its result in this shared state, so each result must be added before
  // the next call overwrites it.
  const CoreState& s = State();
  // The X offset lies a quarter turn back from the rotation, the Y offset half a turn
  // on; the thresholds are 91 and 181, as the sprite queries have them.
  SetDirectionVector(turn >= 91 ? turn - 90 : turn + 270, -xoffset);
  x = x + s.DirectionX;
  y = y + s.DirectionY;
  SetDirectionVector(turn >= 181 ? turn - 180 : turn + 180, yoffset);
  x = x + s.DirectionX;
  y = y + s.DirectionY;
}

}  // namespace kwz
