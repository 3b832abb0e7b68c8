// The members of SpriteEngine that set a sprite's property timers and its shake.
#include <algorithm>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// The setters keep this reference while they write, so the record must stay in place until they
// finish.
SpriteRecord& SpriteAt(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// The fields a timer setter fills.
struct TimerFields {
  // References into one sprite's record, so one routine can fill the rotation, scale or alpha
  // fields. The initialisers in the setters are positional and five neighbouring members are
  // floats: a swapped pair would compile and write the wrong field.
  float& value;
  float& dir;
  float& lo;
  float& hi;
  float& length;
  int32_t& style;
  Bool16& active;
};

// Shared by the rotation, scaling and alpha setters, which differ only in the fields they bind and
// the limits they clamp.
void SetTimer(TimerFields t, float starting, float dir, float lo, float hi, float length, float style, bool enabled) {
  const int32_t whole = CLng(style);  // converted first, so a bad style changes nothing
  // A starting value of -1 or below means "carry on from the current value": -1 leaves a scale of
  // 2 at 2, while 0 sets it to 0.
  if (starting > -1) t.value = starting;
  t.dir = dir;
  t.lo = lo;
  t.hi = hi;
  t.length = length;
  t.style = whole;
  t.active = enabled;
}

// Both follow-a-sprite setters end here and differ only in the style number. Switching off skips
// the target check, so any target number is accepted then.
void RotateAlong(int32_t sprite, int32_t target, bool enabled, int32_t style) {
  SpriteRecord& r = SpriteAt(sprite);
  // The step reads the target every frame; a target outside the table is refused now
  // rather than in the frame pass.
  if (enabled) (void)SpriteLayer().SpriteTable[target];
  r.RotateActive = enabled;
  r.RotateTargetSprite = target;
  r.RotateStyle = style;
}

}  // namespace

// Uses the alpha timer's fields in its own way: AlphaMin holds the phase and AlphaLength the hold
// time. It therefore replaces a fade or flash already set on the sprite.
void SpriteEngine::SetFadeOnFadeOff(int32_t Sprite, float Speed, float HoldTime, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.AlphaDir = Speed;
  r.Alpha = 0;
  r.AlphaMin = 0;  // phase: fading in
  r.AlphaLength = HoldTime;
  r.AlphaStyle = 10;
  r.AlphaActive = Enabled;
}

// The base colour is copied to the flash fields before the flash colour goes into Red, Green and
// Blue. Taking it from the base fields means a second flash started during the first does not save
// the flash colour. The last argument is unused; alpha starts at 255.
void SpriteEngine::SetAlphaFlash(int32_t Sprite, float R, float G, float B, float Speed, float /*Alpha*/) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.FlashRed = r.BaseRed;
  r.FlashGreen = r.BaseGreen;
  r.FlashBlue = r.BaseBlue;
  r.Red = R;
  r.Green = G;
  r.Blue = B;
  r.Alpha = 255;
  r.AlphaActive = true;
  r.AlphaStyle = 9;
  r.AlphaDir = Speed;
}

void SpriteEngine::Shake(int32_t Sprite, float Velocity, float Speed, float Length) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.ShakeVelocity = Velocity;
  r.ShakeSpeed = Speed;
  // A repeated call starts the shake over with its full length.
  r.ShakeTimer = 0;
  r.ShakeLength = Length;
  r.Shaking = true;
}

void SpriteEngine::SetRotateToSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled) {
  RotateAlong(Sprite, SpriteToRotateTo, Enabled, 9);
}

void SpriteEngine::SetRotateWithSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled) {
  RotateAlong(Sprite, SpriteToRotateTo, Enabled, 12);
}

// The present position becomes the last known one, so movement made before this call is not
// counted. The step is converted before any write, so a failed conversion leaves the rotation as
// it was.
void SpriteEngine::SetRotateToDirection(int32_t Sprite, float UpdateStep, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  const int32_t step = CLng(UpdateStep);
  r.RotateActive = Enabled;
  r.RotateStyle = 10;
  r.RotateLastX = r.X;
  r.RotateLastY = r.Y;
  r.RotateUpdateStep = step;
}

void SpriteEngine::SetRotating(int32_t Sprite, float StartingRotate, float StartingDir, float Min, float Max,
                               float Length, float Style, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  // The draw looks rotations up in a table of whole degrees 0..720.
  SetTimer({r.Rotate, r.RotateDir, r.RotateMin, r.RotateMax, r.RotateLength, r.RotateStyle, r.RotateActive},
           StartingRotate, StartingDir, std::max(Min, 0.0f), std::min(Max, 719.0f), Length, Style, Enabled);
}

bool SpriteEngine::IsRotating(int32_t Sprite) const { return SpriteAt(Sprite).RotateActive; }

void SpriteEngine::SetXScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max,
                               float Length, float Style, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  SetTimer({r.XScaled, r.XScaleDir, r.XScaleMin, r.XScaleMax, r.XScaleLength, r.XScaleStyle, r.XScaleActive},
           StartingScale, StartingDir, Min, Max, Length, Style, Enabled);
  // The starting direction is kept apart from XScaleDir, so it is still known if the running
  // direction changes.
  r.XScaleStartDir = StartingDir;
}

void SpriteEngine::SetYScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max,
                               float Length, float Style, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  SetTimer({r.YScaled, r.YScaleDir, r.YScaleMin, r.YScaleMax, r.YScaleLength, r.YScaleStyle, r.YScaleActive},
           StartingScale, StartingDir, Min, Max, Length, Style, Enabled);
  r.YScaleStartDir = StartingDir;
}

void SpriteEngine::SetScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max,
                              float Length, float Style, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  SetTimer({r.Scaled, r.ScaleDir, r.ScaleMin, r.ScaleMax, r.ScaleLength, r.ScaleStyle, r.ScaleActive},
           StartingScale, StartingDir, Min, Max, Length, Style, Enabled);
}

void SpriteEngine::SetAlphaFading(int32_t Sprite, float StartingAlpha, float StartingDir, float Min, float Max,
                                  float Length, float Style, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  SetTimer({r.Alpha, r.AlphaDir, r.AlphaMin, r.AlphaMax, r.AlphaLength, r.AlphaStyle, r.AlphaActive},
           StartingAlpha, StartingDir, std::max(Min, 0.0f), std::min(Max, 255.0f), Length, Style, Enabled);
}

// Four times per second store 1000 / 4 = 250 in RotateDir, which serves as the interval for this
// style instead of a turning speed.
void SpriteEngine::SetRotatingRandom(int32_t Sprite, int32_t TimesPerSecond, float Length, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  // No count a second gives no interval between angles.
  if (TimesPerSecond == 0) Raise(err::DivisionByZero, "SpriteEngine.SetRotatingRandom");
  r.RotateLength = Length;
  r.RotateMin = 0;
  r.RotateStyle = 11;
  r.RotateActive = Enabled;
  r.RotateDir = 1000.0f / static_cast<float>(TimesPerSecond);
}

bool SpriteEngine::IsScaling(int32_t Sprite) const { return SpriteAt(Sprite).ScaleActive; }
bool SpriteEngine::IsAlphaFading(int32_t Sprite) const { return SpriteAt(Sprite).AlphaActive; }

// The target goes into AlphaMax; AlphaMin and AlphaLength keep what an earlier timer left there.
void SpriteEngine::SetFadeIn(int32_t Sprite, float Speed, float TargetAlpha, bool Enabled) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.AlphaDir = Speed;
  r.Alpha = 0;
  r.AlphaMax = TargetAlpha;
  r.AlphaStyle = 11;
  r.AlphaActive = Enabled;
}

}  // namespace kwz
