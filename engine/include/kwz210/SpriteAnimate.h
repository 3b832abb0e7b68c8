#pragma once
// Sprite animation: the play modes of a sprite, the animation file, animations added by
// number, and a sprite's current frame. Every object works on the one engine-wide
// animation table and sprite table. A sprite index outside the sprite table, or an
// animation index outside the animation table, raises error 9 and changes nothing.
// Speeds are frames per millisecond; the frame pass advances the modes.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API SpriteAnimate {
 public:
  explicit SpriteAnimate(ServiceKey) {}

  // Plays the animation once, then turns the sprite off; the sprite stops taking part in
  // collision checks at once.
  void Collide(int32_t Sprite, int32_t AnimIndex, float AnimSpeed);
  // Plays an animation per direction of travel: nine comma-separated pairs of animation
  // index (0 keeps the one playing) and speed, for direction codes 0 to 8, starting with
  // the pair of StartDir. False, with nothing changed, unless the string holds nine pairs.
  bool Direction(int32_t Sprite, float StartDir, const std::string& Anim_Parameters);
  // Plays the animation once, then NewAnimIndex repeatedly.
  void Hit(int32_t Sprite, int32_t AnimIndex, float AnimSpeed, int32_t NewAnimIndex, float NewAnimSpeed);
  // Plays the animation once, then the direction animations that Direction set.
  void HitAndDirection(int32_t Sprite, int32_t AnimIndex, float AnimSpeed);
  // Plays the animation once and stays on its last frame.
  void Once(int32_t Sprite, int32_t AnimIndex, float AnimSpeed);
  // The frame position, 1-based; its whole part is the frame shown.
  float Position(int32_t Sprite) const;
  void Position(int32_t Sprite, float value);
  // Plays the animation over and over. JustUpdateAnimIndex switches the animation but
  // keeps the position and speed running.
  void Repeat(int32_t Sprite, int32_t AnimIndex, float AnimSpeed, bool JustUpdateAnimIndex = false);
  void Speed(int32_t Sprite, float value);
  float Speed(int32_t Sprite) const;

  // Replaces the animation table with the animation file of the media folder: entry k of
  // the table becomes animation k of the file, each texture slot moved by the offset.
  // Entries that stay keep their names. False, with the table as it was, for a missing,
  // truncated or malformed file; nothing is logged.
  bool FileInit(const std::string& FileNameOnly, float textureindeXOffset = 0);
  int32_t GetAnim(int32_t Sprite) const;
  // Whether the sprite is on and plays an animation.
  bool IsAnimating(int32_t Sprite) const;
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
  // Stops the animation on the frame shown.
  void Off(int32_t Sprite);
  // Stops the animation and keeps its mode for Continue, which puts back whatever mode
  // Pause kept (none on a sprite never paused).
  void Pause(int32_t Sprite);
  void Continue(int32_t Sprite);
  // Set the sprite's cell directly; a sprite still animating overwrites them again.
  void SetFrameIndex(int32_t Sprite, int32_t XFrame, int32_t YFrame);
  // Plays the animation once, then turns the sprite off.
  void OnceThenTurnOff(int32_t Sprite, int32_t AnimIndex, float AnimSpeed);
  // Moves the sprite itself in whole jumps of (XDir, YDir), one animation frame a jump:
  // a jump comes each time a counter growing by RoboSpeed per ms passes RoboSpeedTarget.
  // The sprite's movement engine stops; a jump out of the box turns the sprite off; after
  // Length ms (0 = endless) the sprite stays where it is.
  void RepeatRoboMove(int32_t Sprite, int32_t AnimIndex, float RoboSpeed, float RoboSpeedTarget, float XDir,
                      float YDir, float XMin, float YMin, float XMax, float YMax, float Length = 0);
  void SetFrame(int32_t Sprite, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                int32_t XFrame, int32_t YFrame);
};

}  // namespace kwz
