#pragma once
// Sprite collision: each sprite's one collision shape, a box or a circle kept in its own
// record, and the tests of sprites against each other and against a given box or circle.
// The class keeps nothing of its own. Members stand in their interface slot order.
//
// A sprite takes part in the range checks when it is on and its collision is enabled. The
// range scans walk StartSprite..EndSprite upward (empty when StartSprite > EndSprite),
// never report the sprite itself, and the lowest colliding index wins; 0 means none.
// A sprite index, a non-empty range outside 1..SpriteTotal, or an array too short for the
// range raises error 9 before anything is read or written.
#include <cstdint>
#include <vector>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API SpriteCollide {
 public:
  explicit SpriteCollide(ServiceKey) {}

  // The first sprite of the range that collides with Sprite, each taken with its own shape.
  int32_t Check(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const;
  // Sprite's shape in world pixels, whether or not it takes part in the checks.
  KWZCollideArea GetArea(int32_t Sprite) const;
  // Marks every sprite of the range: 1 when it collides with Sprite, else 0. Entry i of the
  // array belongs to sprite i; entries outside the range are not touched. True when any
  // entry was marked. A sprite that cannot collide returns False and leaves the array as it was.
  bool CheckArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite, std::vector<uint8_t>& CollideArray) const;
  // Makes the shape a circle about (X, Y) plus the offsets and enables collision. The box
  // size stays, for CheckBoxes.
  void SetAsCircle(int32_t Sprite, float Radius, float XOffset = 0, float YOffset = 0);
  // Makes the shape a box and enables collision; the offsets count from the cell's
  // top-left corner. The radius stays, for CheckCircles.
  void SetAsBox(int32_t Sprite, float XOffset, float YOffset, float Width, float Height);
  void Enabled(int32_t Sprite, bool value);
  bool Enabled(int32_t Sprite) const;
  // As Check, with both sprites taken as boxes whatever their shape.
  int32_t CheckBoxes(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const;
  // As CheckArray (writing its marks into CollideArray), with both taken as boxes.
  bool CheckBoxesArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite,
                       std::vector<uint8_t>& CollideArray) const;
  // Whether Sprite's shape meets the circle given in world pixels.
  bool IsOverCircle(int32_t Sprite, float Xpos, float Ypos, float Radius) const;
  // Whether Sprite's shape meets the box given in world pixels.
  bool IsOverBox(int32_t Sprite, float Xpos, float Ypos, float Width, float Height) const;
  // As Check, with both sprites taken as circles whatever their shape.
  int32_t CheckCircles(int32_t Sprite, int32_t StartSprite, int32_t EndSprite) const;
  // As CheckArray (writing its marks into CollideArray), with both taken as circles.
  bool CheckCirclesArray(int32_t Sprite, int32_t StartSprite, int32_t EndSprite,
                         std::vector<uint8_t>& CollideArray) const;
};

}  // namespace kwz
