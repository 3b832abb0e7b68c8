#pragma once
// Sprite animation: the animation file, animations added by number, and a sprite's
// current frame. Every object works on the one engine-wide animation table and sprite
// table. A sprite index outside the sprite table raises error 9.
#include <cstdint>
#include <string>

#include "Object.h"
#include "Types.h"

namespace kwz {

class SpriteAnimate {
 public:
  explicit SpriteAnimate(ServiceKey) {}

  // Replaces the animation table with the animation file of the media folder: entry k of
  // the table becomes animation k of the file, each texture slot moved by the offset.
  // Entries that stay keep their names. False, with the table as it was, for a missing,
  // truncated or malformed file; nothing is logged.
  bool FileInit(const std::string& FileNameOnly, float textureindeXOffset = 0);
  int32_t GetAnim(int32_t Sprite) const;
  int32_t GetFrameHeight(int32_t Sprite) const;
  // The sprite's cell column and row.
  KWZXY GetFrameIndex(int32_t Sprite) const;
  int32_t GetFrameWidth(int32_t Sprite) const;
  // Fills entry Index (1 or more; the table grows to it) from comma-separated cell pairs
  // and texture slots, the last pair first with Reverse. When the strings do not hold
  // AnimLength frames of 1 to 64 the failure goes to the log, the table stays as it was
  // and the result is False.
  bool Add(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t FrameWidth, int32_t FrameHeight, int32_t AnimLength,
           const std::string& Frame_Parameters, const std::string& Texture_Parameters, bool Reverse = false);
  // Set the sprite's cell directly; a sprite still animating overwrites them again.
  void SetFrameIndex(int32_t Sprite, int32_t XFrame, int32_t YFrame);
  void SetFrame(int32_t Sprite, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                int32_t XFrame, int32_t YFrame);
};

}  // namespace kwz
