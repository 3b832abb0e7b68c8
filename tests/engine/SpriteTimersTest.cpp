// The property timers of a sprite (scale, axis scales, rotation, alpha) and its shake:
// the setters, every oscillator style over several frames at a set Delta, the styles of
// each property, and how a timer that ends the sprite cuts its frame short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "engine/SpriteStepFixture.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteSteps.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class SpriteTimersTest : public test::SpriteStepFixture {
 protected:
  // Steps the timers until the given flag drops; the number of steps taken (0 if it
  // never dropped within limit).
  int StepsUntilStopped(int32_t s, const Bool16& flag, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      StepSpriteTimers(s);
      if (!flag) return i;
    }
    return 0;
  }

  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
};

TEST_F(SpriteTimersTest, OscillatorStylesOnTheScale) {
  struct Case {
    const char* what;
    float style, v, d, lo, hi, length, delta;
    float v1, d1;  // after one step
    bool active, on;
  };
  const Case cases[] = {
      {"wrap over the top drops the overshoot", 0, 1.9f, 0.001f, 1, 2, 0, 200, 1.0f, 0.001f, true, true},
      {"wrap under the bottom", 0, 1.1f, -0.001f, 1, 2, 0, 200, 2.0f, -0.001f, true, true},
      {"bounce undoes the step", 3, 1.9f, 0.001f, 1, 2, 0, 200, 1.9f, -0.001f, true, true},
      {"bounce off the bottom", 3, 1.1f, -0.001f, 1, 2, 0, 200, 1.1f, 0.001f, true, true},
      {"clamp on the minimum", 6, 0.6f, -0.001f, 0.5f, 2, 0, 200, 0.5f, -0.001f, false, true},
      {"clamp on the maximum", 6, 1.9f, 0.001f, 0.5f, 2, 0, 200, 2.0f, 0.001f, false, true},
      {"rest on a bound", 7, 0.6f, -0.001f, 0.5f, 2, 0, 200, 1.0f, -0.001f, false, true},
      {"off on a bound, left beyond it", 8, 0.6f, -0.001f, 0.5f, 2, 0, 200, 0.4f, -0.001f, false, false},
      {"a value on the bound is inside", 8, 1.0f, 0.25f, 0.5f, 2, 0, 4, 2.0f, 0.25f, true, true},
      {"wrap for no time rests at once", 1, 0.6f, 0.25f, 0.5f, 2, 0, 4, 1.0f, 0.25f, false, true},
      {"wrap for no time then off", 2, 0.6f, 0.25f, 0.5f, 2, 0, 4, 1.6f, 0.25f, false, false},
      {"bounce for no time rests at once", 4, 0.6f, 0.25f, 0.5f, 2, 0, 4, 1.0f, 0.25f, false, true},
      {"bounce for no time then off", 5, 0.6f, 0.25f, 0.5f, 2, 0, 4, 1.6f, 0.25f, false, false},
      {"a style without a row does nothing", 13, 0.6f, 0.25f, 0.5f, 2, 0, 4, 0.6f, 0.25f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    State().Delta = c.delta;
    engine->SetScaling(1, c.v, c.d, c.lo, c.hi, c.length, c.style);
    EXPECT_EQ(StepSpriteTimers(1), c.on);
    EXPECT_FLOAT_EQ(S(1).Scaled, c.v1);
    EXPECT_FLOAT_EQ(S(1).ScaleDir, c.d1);
    EXPECT_EQ(engine->IsScaling(1), c.active);
    EXPECT_EQ(S(1).Enabled, c.on ? 1 : 0);
  }
}

TEST_F(SpriteTimersTest, EveryTimerOscillatesOverSeveralFrames) {
  // Steps that are exact in binary, so each value can be named.
  State().Delta = 8;
  struct Case {
    const char* what;
    void (SpriteEngine::*set)(int32_t, float, float, float, float, float, float, bool);
    float SpriteRecord::*value;
    float start, dir, lo, hi, length, style;
    std::vector<float> values;  // after each step; the last step of a turn-off is marked by on
    int offAtStep;              // 0: stays on
    bool activeAfter;
  };
  const Case cases[] = {
      {"scale wraps", &SpriteEngine::SetScaling, &SpriteRecord::Scaled, 2, 1.0f / 16, 1, 3, 0, 0,
       {2.5f, 3.0f, 1.0f, 1.5f, 2.0f, 2.5f}, 0, true},
      {"X-scale bounces", &SpriteEngine::SetXScaling, &SpriteRecord::XScaled, 2, 1.0f / 16, 1, 3, 0, 3,
       {2.5f, 3.0f, 3.0f, 2.5f, 2.0f, 1.5f}, 0, true},
      {"Y-scale bounces for 40 ms, then off", &SpriteEngine::SetYScaling, &SpriteRecord::YScaled, 2, 1.0f / 16, 1, 3,
       40, 5, {2.5f, 3.0f, 3.0f, 2.5f, 2.0f}, 5, false},
      {"rotation wraps for 24 ms, then off", &SpriteEngine::SetRotating, &SpriteRecord::Rotate, 32, 2, 0, 64, 24, 2,
       {48, 64, 0}, 3, false},
      {"alpha bounces for 32 ms, then rests", &SpriteEngine::SetAlphaFading, &SpriteRecord::Alpha, 120, 1.25f, 100,
       140, 32, 4, {130, 140, 140, 255}, 0, false},
      {"alpha goes off beyond a bound", &SpriteEngine::SetAlphaFading, &SpriteRecord::Alpha, 120, -1.25f, 100, 140,
       0, 8, {110, 100, 90}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    State().Delta = 8;
    ((*engine).*c.set)(1, c.start, c.dir, c.lo, c.hi, c.length, c.style, true);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const bool on = StepSpriteTimers(1);
      EXPECT_EQ(on, static_cast<int>(i) + 1 != c.offAtStep) << "step " << i + 1;
      EXPECT_EQ(S(1).*c.value, c.values[i]) << "step " << i + 1;
    }
    EXPECT_EQ(S(1).Enabled, c.offAtStep == 0 ? 1 : 0);
    EXPECT_EQ(S(1).ScaleActive || S(1).XScaleActive || S(1).YScaleActive || S(1).RotateActive || S(1).AlphaActive,
              c.activeAfter);
  }
}

TEST_F(SpriteTimersTest, TimedStylesCountDownAndEndWithTheRestValue) {
  // Rotation: rest 0. 1000 ms at 30 a frame runs out in the 34th frame.
  State().Delta = 30;
  engine->SetRotating(1, 10, 0.01f, 0, 719, 1000, 1);
  EXPECT_EQ(StepsUntilStopped(1, S(1).RotateActive), 34);
  EXPECT_EQ(S(1).Rotate, 0.0f);
  EXPECT_EQ(S(1).Enabled, 1);

  // Alpha: rest 255, bouncing meanwhile between 10 and 20.
  State().Delta = 10;
  engine->SetAlphaFading(2, 15, 0.4f, 10, 20, 100, 4);
  float lowest = 255, highest = 0;
  for (int i = 0; i < 9; ++i) {
    StepSpriteTimers(2);
    lowest = std::min(lowest, S(2).Alpha);
    highest = std::max(highest, S(2).Alpha);
  }
  EXPECT_TRUE(engine->IsAlphaFading(2));
  EXPECT_GE(lowest, 10.0f);
  EXPECT_LE(highest, 20.0f);
  StepSpriteTimers(2);
  EXPECT_FALSE(engine->IsAlphaFading(2));
  EXPECT_EQ(S(2).Alpha, 255.0f);

  // Rotation rests at 0 on a bound with style 7.
  engine->SetRotating(3, 100, -1, 95, 200, 0, 7);
  StepSpriteTimers(3);
  EXPECT_EQ(S(3).Rotate, 0.0f);
  EXPECT_FALSE(engine->IsRotating(3));
}

TEST_F(SpriteTimersTest, ATimerThatTurnsTheSpriteOffEndsItsFrame) {
  S(1).EngineType = 4;
  S(1).AnimMode = 1;
  engine->SetXScaling(1, 1, 0.1f, 0.5f, 1.5f, 20, 2);  // wrap, then off after 20 ms
  engine->SetRotating(1, 10, 1, 0, 719, 0, 0);
  engine->SetAlphaFading(1, 100, 1, 0, 255, 0, 0);
  EXPECT_TRUE(StepSpriteTimers(1));
  EXPECT_EQ(S(1).Rotate, 20.0f);
  EXPECT_EQ(S(1).Alpha, 110.0f);
  // The second frame ends the X-scale timer: rotation and alpha do not run.
  EXPECT_FALSE(StepSpriteTimers(1));
  EXPECT_EQ(S(1).Rotate, 20.0f);
  EXPECT_EQ(S(1).Alpha, 110.0f);
  EXPECT_EQ(S(1).Enabled, 0);
  EXPECT_EQ(S(1).EngineType, 0);
  EXPECT_EQ(S(1).Delay, 0);
  EXPECT_EQ(S(1).AnimMode, 1);  // the rest of the record stays
  EXPECT_FALSE(S(1).XScaleActive);
  EXPECT_TRUE(S(1).RotateActive);
}

TEST_F(SpriteTimersTest, ScalePulseGrowsShrinksAndStops) {
  engine->SetScaling(1, 1.0f, 0.01f, 0.5f, 1.5f, 0, 9);
  float highest = 0;
  const int steps = [&] {
    for (int i = 1; i <= 100; ++i) {
      StepSpriteTimers(1);
      highest = std::max(highest, S(1).Scaled);
      if (!engine->IsScaling(1)) return i;
    }
    return 0;
  }();
  EXPECT_GT(steps, 10);
  EXPECT_EQ(highest, 1.5f);
  EXPECT_EQ(S(1).Scaled, 0.5f);
  EXPECT_LT(S(1).ScaleDir, 0.0f);

  // A shrinking start stops on the minimum without turning (steps of 1/8 exactly, so
  // the fourth lands on the bound, which is inside).
  State().Delta = 8;
  engine->SetScaling(2, 1.0f, -1.0f / 64, 0.5f, 1.5f, 0, 9);
  EXPECT_EQ(StepsUntilStopped(2, S(2).ScaleActive), 5);
  EXPECT_EQ(S(2).Scaled, 0.5f);
}

TEST_F(SpriteTimersTest, AxisScaleStyleNineSwingsBetweenTheBoundsAtTheFirstSpeed) {
  // Steps of 3/16 exactly, which never land on a bound by themselves.
  constexpr float kDir = 3.0f / 1024;
  State().Delta = 64;
  engine->SetXScaling(1, 1.0f, kDir, 1.0f, 2.0f, 0, 9);
  std::set<float> bounds;
  for (int i = 0; i < 40; ++i) {
    StepSpriteTimers(1);
    ASSERT_GE(S(1).XScaled, 1.0f);
    ASSERT_LE(S(1).XScaled, 2.0f);
    if (S(1).XScaled == 2.0f) {
      bounds.insert(2.0f);
      EXPECT_EQ(S(1).XScaleDir, -kDir);
    }
    if (S(1).XScaled == 1.0f) {
      bounds.insert(1.0f);
      EXPECT_EQ(S(1).XScaleDir, kDir);
    }
  }
  EXPECT_EQ(bounds, (std::set<float>{1.0f, 2.0f}));
  EXPECT_TRUE(S(1).XScaleActive);

  // A negative start settles on the minimum and the timer stays on.
  engine->SetYScaling(2, 1.5f, -0.002f, 1.0f, 2.0f, 0, 9);
  for (int i = 0; i < 10; ++i) StepSpriteTimers(2);
  EXPECT_EQ(S(2).YScaled, 1.0f);
  EXPECT_TRUE(S(2).YScaleActive);
}

TEST_F(SpriteTimersTest, SettersStoreTheirFieldsAndClampOnlyRotationAndAlpha) {
  S(1).Scaled = 1.7f;
  engine->SetScaling(1, -1, 0.5f, -3, 9, 250, 2.5f);
  EXPECT_EQ(S(1).Scaled, 1.7f);  // -1 keeps the scale
  EXPECT_EQ(S(1).ScaleMin, -3.0f);
  EXPECT_EQ(S(1).ScaleMax, 9.0f);
  EXPECT_EQ(S(1).ScaleLength, 250.0f);
  EXPECT_EQ(S(1).ScaleStyle, 2);  // halves to even
  engine->SetScaling(1, 0, 0.5f, 0, 1, 0, 3.5f);
  EXPECT_EQ(S(1).Scaled, 0.0f);
  EXPECT_EQ(S(1).ScaleStyle, 4);

  engine->SetRotating(2, 30, 1, -10, 800, 0, 0);
  EXPECT_EQ(S(2).RotateMin, 0.0f);
  EXPECT_EQ(S(2).RotateMax, 719.0f);
  EXPECT_EQ(S(2).Rotate, 30.0f);
  engine->SetAlphaFading(2, 10, 1, -5, 300, 0, 0);
  EXPECT_EQ(S(2).AlphaMin, 0.0f);
  EXPECT_EQ(S(2).AlphaMax, 255.0f);
  engine->SetYScaling(2, 2, -0.25f, 0, 3, 0, 9);
  EXPECT_EQ(S(2).YScaleStartDir, -0.25f);
  EXPECT_EQ(S(2).YScaled, 2.0f);

  // Enabled False stores the timer stopped; the other timers are untouched.
  engine->SetXScaling(3, 1.25f, 0.1f, 0, 3, 0, 0, false);
  EXPECT_EQ(S(3).XScaleStartDir, 0.1f);
  EXPECT_FALSE(S(3).XScaleActive);
  EXPECT_EQ(S(3).YScaled, 1.0f);
  StepSpriteTimers(3);
  EXPECT_EQ(S(3).XScaled, 1.25f);
}

TEST_F(SpriteTimersTest, RotationTurnsTowardOrWithAnotherSprite) {
  S(1).X = 0;
  S(1).Y = 0;
  S(1).Width = S(1).Height = 10;
  S(1).OriginTopLeft = true;  // centre (5, 5)
  S(2).OriginTopLeft = false;
  S(2).X = 105;
  S(2).Y = 5;
  engine->SetRotateToSprite(1, 2);
  EXPECT_EQ(S(1).RotateStyle, 9);
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 90.0f);
  S(2).X = 5;
  S(2).Y = 105;
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 180.0f);
  EXPECT_TRUE(engine->IsRotating(1));

  S(2).Rotate = 33;
  engine->SetRotateWithSprite(3, 2);
  EXPECT_EQ(S(3).RotateStyle, 12);
  StepSpriteTimers(3);
  EXPECT_EQ(S(3).Rotate, 33.0f);

  // A target outside the table is refused when the timer is switched on.
  EXPECT_EQ(RaisedNumber([&] { engine->SetRotateToSprite(4, 5); }), 9);
  EXPECT_EQ(RaisedNumber([&] { engine->SetRotateWithSprite(4, 0); }), 9);
  EXPECT_FALSE(S(4).RotateActive);
  engine->SetRotateToSprite(4, 0, false);
  EXPECT_EQ(S(4).RotateTargetSprite, 0);
}

TEST_F(SpriteTimersTest, RotationFacesTheDirectionOfTravelAfterUpdateStepPixels) {
  S(1).X = 0;
  S(1).Y = 0;
  S(1).Rotate = 45;
  engine->SetRotateToDirection(1, 4.6f);
  EXPECT_EQ(S(1).RotateUpdateStep, 5);
  S(1).X = 5;  // not more than 5 pixels yet
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 45.0f);
  S(1).X = 6;
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 90.0f);
  EXPECT_EQ(S(1).RotateLastX, 6.0f);
  S(1).Y = 10;
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 180.0f);

  // The shared drift moves the reference point: a still sprite seems to go against it.
  SpriteLayer().MiscAddX = 1;
  StepSpriteTimers(1);  // reference 10 px to the right
  EXPECT_EQ(S(1).Rotate, 270.0f);
}

TEST_F(SpriteTimersTest, RandomRotationPicksAnAngleEachIntervalForItsLength) {
  State().Delta = 50;
  S(1).Rotate = 999;
  engine->SetRotatingRandom(1, 4, 1000);
  EXPECT_EQ(S(1).RotateDir, 250.0f);
  for (int i = 0; i < 5; ++i) StepSpriteTimers(1);
  EXPECT_EQ(S(1).Rotate, 999.0f);  // 250 ms is not more than the interval
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).RotateMin, 0.0f);
  EXPECT_GE(S(1).Rotate, 0.0f);
  EXPECT_LE(S(1).Rotate, 360.0f);
  EXPECT_EQ(StepsUntilStopped(1, S(1).RotateActive), 14);  // 20 frames of 50 ms in all
  EXPECT_EQ(S(1).Rotate, 0.0f);

  engine->SetRotatingRandom(2, 100);  // endless
  for (int i = 0; i < 100; ++i) StepSpriteTimers(2);
  EXPECT_TRUE(S(2).RotateActive);

  EXPECT_EQ(RaisedNumber([&] { engine->SetRotatingRandom(3, 0); }), 11);
  EXPECT_FALSE(S(3).RotateActive);
  EXPECT_EQ(S(3).RotateStyle, 0);
}

TEST_F(SpriteTimersTest, AlphaFlashGlidesBackToTheBaseColour) {
  State().Delta = 100;
  S(1).Alpha = 80;
  S(1).BaseRed = 200;  // the flash colour lies above it: red glides down
  engine->SetAlphaFlash(1, 255, 0, 0, 0.5f, 100);
  EXPECT_EQ(S(1).Alpha, 255.0f);  // whatever the Alpha argument
  EXPECT_EQ(S(1).FlashGreen, 255.0f);
  std::vector<std::pair<float, float>> seen;
  while (S(1).AlphaActive && seen.size() < 20) {
    StepSpriteTimers(1);
    seen.emplace_back(S(1).Red, S(1).Green);
    EXPECT_EQ(S(1).Alpha, 255.0f);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{
                      {205, 50}, {200, 100}, {200, 150}, {200, 200}, {200, 250}, {200, 255}}));
  EXPECT_EQ(S(1).Blue, 255.0f);
}

TEST_F(SpriteTimersTest, FadeOnFadeOffFadesInHoldsFadesOutAndTurnsOff) {
  engine->SetFadeOnFadeOff(1, 0.5f, 1000);
  EXPECT_EQ(S(1).Alpha, 0.0f);
  EXPECT_EQ(StepsUntilStopped(1, S(1).AlphaActive), 0 + 52 + 100 + 52);
  EXPECT_LT(S(1).Alpha, 0.0f);
  EXPECT_EQ(S(1).Enabled, 0);

  // Phase by phase.
  SetUp();
  engine->SetFadeOnFadeOff(1, 0.5f, 1000);
  for (int i = 0; i < 51; ++i) StepSpriteTimers(1);
  EXPECT_EQ(S(1).Alpha, 255.0f);
  EXPECT_EQ(S(1).AlphaMin, 0.0f);
  StepSpriteTimers(1);
  EXPECT_EQ(S(1).Alpha, 255.0f);
  EXPECT_EQ(S(1).AlphaMin, 1.0f);
  for (int i = 0; i < 100; ++i) StepSpriteTimers(1);
  EXPECT_EQ(S(1).AlphaMin, 2.0f);
  EXPECT_EQ(S(1).AlphaLength, 0.0f);
  EXPECT_EQ(S(1).Alpha, 255.0f);
  EXPECT_TRUE(StepSpriteTimers(1));
  EXPECT_EQ(S(1).Alpha, 250.0f);
}

TEST_F(SpriteTimersTest, FadeInStopsExactlyOnItsTarget) {
  engine->SetFadeIn(1, 0.3f, 128);
  EXPECT_EQ(StepsUntilStopped(1, S(1).AlphaActive), 43);
  EXPECT_EQ(S(1).Alpha, 128.0f);
  engine->SetFadeIn(2, 1, 300);  // not clamped
  EXPECT_EQ(S(2).AlphaMax, 300.0f);
}

TEST_F(SpriteTimersTest, ShakeJoltsTheDrawingOnlyAndEndsByItsLength) {
  SeedRandom(7);
  S(1).X = 40;
  S(1).Y = 60;
  engine->Shake(1, 10, 0);  // a jolt every frame, for ever
  std::set<std::pair<int32_t, int32_t>> jolts;
  for (int i = 0; i < 50; ++i) {
    const ShakeJolt j = StepSpriteShake(1);
    EXPECT_TRUE(j.X != 0 || j.Y != 0);
    EXPECT_LE(std::hypot(j.X, j.Y), 11.5);
    EXPECT_GE(std::hypot(j.X, j.Y), 8.5);
    jolts.insert({j.X, j.Y});
  }
  EXPECT_GT(jolts.size(), 5u);  // random directions
  EXPECT_TRUE(S(1).Shaking);
  EXPECT_EQ(S(1).X, 40.0f);
  EXPECT_EQ(S(1).Y, 60.0f);

  // A jolt each time the timer reaches the speed; the length ends the shake.
  State().Delta = 20;
  engine->Shake(2, 10, 50, 130);
  std::vector<bool> jolted;
  for (int i = 0; i < 7; ++i) {
    const ShakeJolt j = StepSpriteShake(2);
    jolted.push_back(j.X != 0 || j.Y != 0);
  }
  EXPECT_EQ(jolted, (std::vector<bool>{false, false, true, false, false, true, false}));
  EXPECT_FALSE(S(2).Shaking);
  const ShakeJolt none = StepSpriteShake(2);
  EXPECT_EQ(none.X, 0);
  EXPECT_EQ(none.Y, 0);
}

TEST_F(SpriteTimersTest, BadSpriteIndexesRaiseErrorNine) {
  for (int32_t s : {0, 5}) {
    EXPECT_EQ(RaisedNumber([&] { engine->SetScaling(s, 1, 0, 0, 1, 0, 0); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->SetFadeIn(s, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->Shake(s, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->IsAlphaFading(s); }), 9);
    EXPECT_EQ(RaisedNumber([&] { StepSpriteTimers(s); }), 9);
    EXPECT_EQ(RaisedNumber([&] { StepSpriteShake(s); }), 9);
    EXPECT_EQ(RaisedNumber([&] { TurnSpriteOff(s); }), 9);
  }
}

}  // namespace
}  // namespace kwz
