// The frame steps of a sprite's property timers (scale, X-scale, Y-scale, rotation and
// alpha) and of its shake.
#include <algorithm>
#include <cmath>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteSteps.h"
#include "sprites/SpriteTables.h"

namespace kwz {

namespace {

// One timer's fields, whichever property it drives.
struct Timer {
  float& value;
  float& dir;
  float lo, hi;
  float& length;
  int32_t style;
  Bool16& active;
  float rest;  // where styles 1, 4 and 7 leave the value
};

enum class Outcome { Handled, TurnOff, NotOscillator };

constexpr float kScaleRest = 1.0f, kRotateRest = 0.0f, kAlphaRest = 255.0f;

void Wrap(Timer& t) {
  if (t.value > t.hi) {
    t.value = t.lo;
  } else if (t.value < t.lo) {
    t.value = t.hi;
  }
}

// Turns back into the range, undoing this frame's step.
void Bounce(Timer& t, float delta) {
  if (t.value > t.hi || t.value < t.lo) {
    t.dir = -t.dir;
    t.value += t.dir * delta;
  }
}

// The time left falls by delta; whether it has run out.
bool RunOut(Timer& t, float delta) {
  t.length -= delta;
  return t.length < 1;
}

// The oscillator styles 0-8, which every timer shares; other styles are left to the
// timer's own steps. Bounds are strict: a value on a bound is inside.
Outcome Oscillate(Timer& t, float delta) {
  if (t.style < 0 || t.style > 8) return Outcome::NotOscillator;
  t.value += t.dir * delta;
  const bool outside = t.value > t.hi || t.value < t.lo;
  switch (t.style) {
    case 0: Wrap(t); break;
    case 3: Bounce(t, delta); break;
    case 1:
    case 4:
      t.style == 1 ? Wrap(t) : Bounce(t, delta);
      if (RunOut(t, delta)) {
        t.value = t.rest;
        t.active = false;
      }
      break;
    case 2:
    case 5:
      t.style == 2 ? Wrap(t) : Bounce(t, delta);
      if (RunOut(t, delta)) {
        t.active = false;
        return Outcome::TurnOff;
      }
      break;
    case 6:
      if (t.value > t.hi) {
        t.value = t.hi;
        t.active = false;
      }
      if (t.value < t.lo) {
        t.value = t.lo;
        t.active = false;
      }
      break;
    case 7:
      if (outside) {
        t.value = t.rest;
        t.active = false;
      }
      break;
    case 8:
      if (outside) {  // the value stays beyond the bound
        t.active = false;
        return Outcome::TurnOff;
      }
      break;
  }
  return Outcome::Handled;
}

// The overall scale: the oscillators, or style 9, one pulse out to the maximum and back
// to the minimum, where it stops.
bool StepScale(SpriteRecord& r, float delta) {
  Timer t{r.Scaled, r.ScaleDir, r.ScaleMin, r.ScaleMax, r.ScaleLength, r.ScaleStyle, r.ScaleActive, kScaleRest};
  const Outcome done = Oscillate(t, delta);
  if (done != Outcome::NotOscillator) return done == Outcome::TurnOff;
  if (r.ScaleStyle == 9) {
    r.Scaled += r.ScaleDir * delta;
    if (r.ScaleDir > 0 && r.Scaled > r.ScaleMax) {
      r.Scaled = r.ScaleMax;
      r.ScaleDir = -r.ScaleDir;
    }
    if (r.ScaleDir <= 0 && r.Scaled < r.ScaleMin) {
      r.Scaled = r.ScaleMin;
      r.ScaleActive = false;
    }
  }
  return false;
}

// An axis scale: the oscillators, or style 9, a bounce clamped onto each bound that
// turns at the speed first set.
bool StepAxisScale(Timer t, float startDir, float randomStep, float delta) {
  const Outcome done = Oscillate(t, delta);
  if (done != Outcome::NotOscillator) return done == Outcome::TurnOff;
  if (t.style == 9) {
    t.value += t.dir * delta;
    if (t.value > t.hi) {
      t.value = t.hi;
      t.dir = -(startDir + randomStep);
    }
    if (t.value < t.lo) {
      t.value = t.lo;
      t.dir = startDir + randomStep;
    }
  }
  return false;
}

bool StepRotation(SpriteState& sprites, SpriteRecord& r, float delta) {
  Timer t{r.Rotate, r.RotateDir, r.RotateMin, r.RotateMax, r.RotateLength, r.RotateStyle, r.RotateActive, kRotateRest};
  const Outcome done = Oscillate(t, delta);
  if (done != Outcome::NotOscillator) return done == Outcome::TurnOff;
  switch (r.RotateStyle) {
    case 9: {  // turn toward a sprite
      const SpriteRecord& target = sprites.SpriteTable[r.RotateTargetSprite];
      r.Rotate = GetAngleDeg(CentreX(r), CentreY(r), CentreX(target), CentreY(target));
      break;
    }
    case 10: {  // face the direction of travel, once it has gone far enough to tell
      r.RotateLastX += sprites.MiscAddX * delta;
      r.RotateLastY += sprites.MiscAddY * delta;
      TurnToDirectionOfTravel(r);
      break;
    }
    case 11:  // random angles: RotateDir is the interval, RotateMin the time since the last
      r.RotateMin += delta;
      if (r.RotateMin > r.RotateDir) {
        r.RotateMin = 0;
        r.Rotate = static_cast<float>(RandomRange(0, 360));
      }
      if (r.RotateLength > 0) {
        r.RotateLength -= delta;
        if (r.RotateLength < 1) {
          r.Rotate = 0;
          r.RotateActive = false;
        }
      }
      break;
    case 12:  // turn with a sprite
      r.Rotate = sprites.SpriteTable[r.RotateTargetSprite].Rotate;
      break;
  }
  return false;
}

// Moves a colour component toward its target by step, landing on it.
void Glide(float& c, float target, float step) {
  if (c < target) {
    c += step;
    if (c > target) c = target;
  }
  if (c > target) {
    c -= step;
    if (c < target) c = target;
  }
}

bool StepAlpha(SpriteRecord& r, float delta) {
  Timer t{r.Alpha, r.AlphaDir, r.AlphaMin, r.AlphaMax, r.AlphaLength, r.AlphaStyle, r.AlphaActive, kAlphaRest};
  const Outcome done = Oscillate(t, delta);
  if (done != Outcome::NotOscillator) return done == Outcome::TurnOff;
  switch (r.AlphaStyle) {
    case 9: {  // colour flash: back to the colour saved when it started
      const float step = r.AlphaDir * delta;
      Glide(r.Red, r.FlashRed, step);
      Glide(r.Green, r.FlashGreen, step);
      Glide(r.Blue, r.FlashBlue, step);
      if (r.Red == r.FlashRed && r.Green == r.FlashGreen && r.Blue == r.FlashBlue) r.AlphaActive = false;
      break;
    }
    case 10:  // fade in, hold, fade out and go; AlphaMin holds the phase
      if (r.AlphaMin == 0) {
        r.Alpha += r.AlphaDir * delta;
        if (r.Alpha > 255) {
          r.Alpha = 255;
          r.AlphaMin = 1;
        }
      } else if (r.AlphaMin == 1) {
        r.AlphaLength -= delta;
        if (r.AlphaLength < 1) {
          r.AlphaLength = 0;
          r.AlphaMin = 2;
        }
      } else if (r.AlphaMin == 2) {
        r.Alpha -= r.AlphaDir * delta;
        if (r.Alpha < 0) {
          r.AlphaActive = false;
          return true;
        }
      }
      break;
    case 11:  // fade in to a target
      r.Alpha += r.AlphaDir * delta;
      if (r.Alpha > r.AlphaMax) {
        r.Alpha = r.AlphaMax;
        r.AlphaActive = false;
      }
      break;
  }
  return false;
}

// A jolt floored to whole pixels, kept where an int can hold it.
int32_t WholePixels(double distance) { return static_cast<int32_t>(std::clamp(std::floor(distance), -1.0e9, 1.0e9)); }

}  // namespace

bool StepSpriteTimers(int32_t sprite) {
  SpriteState& sprites = SpriteLayer();
  SpriteRecord& r = sprites.SpriteTable[sprite];
  const float delta = State().Delta;
  bool off = false;
  if (r.ScaleActive) off = StepScale(r, delta);
  if (!off && r.XScaleActive) {
    off = StepAxisScale({r.XScaled, r.XScaleDir, r.XScaleMin, r.XScaleMax, r.XScaleLength, r.XScaleStyle,
                         r.XScaleActive, kScaleRest},
                        r.XScaleStartDir, r.XScaleRandomStep, delta);
  }
  if (!off && r.YScaleActive) {
    off = StepAxisScale({r.YScaled, r.YScaleDir, r.YScaleMin, r.YScaleMax, r.YScaleLength, r.YScaleStyle,
                         r.YScaleActive, kScaleRest},
                        r.YScaleStartDir, r.YScaleRandomStep, delta);
  }
  if (!off && r.RotateActive) off = StepRotation(sprites, r, delta);
  if (!off && r.AlphaActive) off = StepAlpha(r, delta);
  if (off) TurnSpriteOff(sprite);
  return !off;
}

ShakeJolt StepSpriteShake(int32_t sprite) {
  CoreState& state = State();
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  ShakeJolt jolt;
  if (!r.Shaking) return jolt;
  r.ShakeTimer += state.Delta;
  if (r.ShakeTimer >= r.ShakeSpeed) {
    r.ShakeTimer = 0;
    int32_t a = RandomRange(0, 359) + 270;
    if (a > 360) a -= 360;
    const double pi = state.Pi != 0 ? state.Pi : 3.14159265358979;
    const double radians = a * pi / 180.0;
    jolt.X = WholePixels(r.ShakeVelocity * std::cos(radians));
    jolt.Y = WholePixels(r.ShakeVelocity * std::sin(radians));
  }
  if (r.ShakeLength > 0) {
    r.ShakeLength -= state.Delta;
    if (r.ShakeLength < 1) r.Shaking = false;
  }
  return jolt;
}

}  // namespace kwz
