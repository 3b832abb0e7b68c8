#pragma once
// Sprite movement engines, property timers and splines. Every object works on the
// engine-wide sprite and spline tables. A sprite index outside the sprite table raises
// error 9 and changes nothing.
//
// The timers change a sprite's scale, axis scales, rotation or alpha each frame by Dir per
// millisecond between Min and Max, by a style: 0 wrap, 1 wrap for Length ms then rest,
// 2 wrap for Length ms then turn the sprite off, 3 bounce, 4 bounce then rest, 5 bounce
// then off, 6 stop on the bound reached, 7 rest on reaching a bound, 8 turn off on
// reaching a bound. Resting puts the scale at 1, the rotation at 0 and the alpha at 255.
// Style 9 of the scale is one pulse out to Max and back to Min; of an axis scale, a swing
// between the bounds for ever. Enabled False stores a timer stopped.
#include <cstdint>
#include <string>

#include "Object.h"

namespace kwz {

class SpriteEngine {
 public:
  explicit SpriteEngine(ServiceKey) {}

  // Fades the sprite in from 0 at Speed per ms, holds it HoldTime ms, fades it out and
  // turns it off.
  void SetFadeOnFadeOff(int32_t Sprite, float Speed, float HoldTime, bool Enabled = true);
  // Shows the sprite in colour (R, G, B) and glides back to the colour last set by
  // Sprite.SetRGB at Speed per ms. The sprite is fully opaque during the flash; Alpha is
  // accepted for compatibility and has no effect.
  void SetAlphaFlash(int32_t Sprite, float R, float G, float B, float Speed, float Alpha = 255.0f);
  // Jolts the sprite's drawing by Velocity pixels in a random direction every Speed ms,
  // for Length ms (0 = endless). The sprite's position does not change.
  void Shake(int32_t Sprite, float Velocity, float Speed, float Length = 0);
  // Keeps the sprite turned toward another sprite (centre to centre).
  void SetRotateToSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled = true);
  // Keeps the sprite at the rotation of another sprite.
  void SetRotateWithSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled = true);
  // Turns the sprite to face its direction of travel each time it has moved more than
  // UpdateStep pixels.
  void SetRotateToDirection(int32_t Sprite, float UpdateStep = 5.0f, bool Enabled = true);
  // The rotation timer in degrees; the bounds are kept within 0..719. StartingRotate
  // below 0 keeps the current rotation.
  void SetRotating(int32_t Sprite, float StartingRotate, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  bool IsRotating(int32_t Sprite) const;
  // The axis scale timers; StartingScale below 0 keeps the current scale.
  void SetXScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  void SetYScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  // The overall scale timer; StartingScale below 0 keeps the current scale.
  void SetScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                  float Style, bool Enabled = true);
  // The alpha timer; the bounds are kept within 0..255. StartingAlpha below 0 keeps the
  // current alpha.
  void SetAlphaFading(int32_t Sprite, float StartingAlpha, float StartingDir, float Min, float Max, float Length,
                      float Style, bool Enabled = true);
  // A new random angle 0..360 about TimesPerSecond times a second, for Length ms (0 =
  // endless), ending at rotation 0. TimesPerSecond 0 raises error 11 (no interval).
  void SetRotatingRandom(int32_t Sprite, int32_t TimesPerSecond, float Length = 0, bool Enabled = true);

  // Replaces the spline table with the spline file of the media folder: a count, then
  // eight numbers per segment, each stored floored. False, with "Error: (SplineLoad)" in
  // the log and the table as it was, for a missing, truncated or malformed file.
  bool SplineLoad(const std::string& FileNameOnly);
  // Stores one segment, floored, in slot Index (0 or more; below 0 raises error 9); the
  // table grows to Index with zero segments between.
  void SplineAdd(int32_t Index, float StartX, float StartY, float Bend1X, float Bend1Y, float StopX, float StopY,
                 float Bend2X, float Bend2Y);
  // Whether the overall scale timer runs (not the axis scales).
  bool IsScaling(int32_t Sprite) const;
  bool IsAlphaFading(int32_t Sprite) const;
  // Fades the sprite in from 0 at Speed per ms up to TargetAlpha and stops there.
  void SetFadeIn(int32_t Sprite, float Speed, float TargetAlpha = 255.0f, bool Enabled = true);
};

}  // namespace kwz
