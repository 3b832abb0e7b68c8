#pragma once
// The 8-way direction codes of the sprites (0 up, clockwise to 7 up-left, 8 not moving),
// the angle between two sprites, and checked reads of the engine's angle tables. The
// engine steps, the sprite queries and the Direction animation mode share them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/IndexedTable.h"

namespace kwz {

struct SpriteRecord;

inline constexpr int32_t kDirectionUp = 0;
inline constexpr int32_t kDirectionRight = 2;
inline constexpr int32_t kDirectionDown = 4;
inline constexpr int32_t kDirectionLeft = 6;
inline constexpr int32_t kDirectionNone = 8;

// The entry `index` of one of the engine's angle tables; outside it raises error 9.
template <class T, std::size_t N>
T AngleTableEntry(const std::array<T, N>& table, double index) {
  if (!(index >= 0 && index < static_cast<double>(N))) detail::RaiseIndexOutOfRange();
  return table[static_cast<std::size_t>(index)];
}

// The code of a step whose whole-pixel components have the signs of dx and dy.
int32_t DirectionCodeOfSigns(double dx, double dy);
// The code of a velocity: each component rounded to a whole pixel per ms first, so a
// speed of half a pixel or less counts as still.
int32_t DirectionCodeOfVelocity(float xdir, float ydir);
// The code of the sprite's own velocity.
int32_t GetDirectionCode(int32_t sprite);
// The code from the sprite's whole-pixel centre toward the other sprite's.
int32_t DirectionCodeToSprite(int32_t sprite, int32_t otherSprite);
int32_t DirectionCodeToSprite(const SpriteRecord& own, const SpriteRecord& other);
// The code from the sprite's whole-pixel centre toward the point, floored.
int32_t DirectionCodeToPoint(int32_t sprite, float x, float y);
int32_t DirectionCodeToPoint(const SpriteRecord& own, float x, float y);
// The centre of a sprite, halves kept: the cell's middle for a top-left origin, else
// its position.
float CentreX(const SpriteRecord& r);
float CentreY(const SpriteRecord& r);
// Whole compass degrees 1..360 from the sprite's centre to the other sprite's centre.
float AngleToSprite(int32_t sprite, int32_t otherSprite);
// Adds to (x, y) the offset (xoffset, yoffset) of a sprite turned by `rotate` degrees:
// at 0 it is right and down as given, and it turns clockwise on screen with the
// rotation. Whole turns are taken off the rotation first, so any rotation points the
// offset the way it looks, never past the angle tables.
void AddTurnedOffset(float& x, float& y, float rotate, float xoffset, float yoffset);

}  // namespace kwz
