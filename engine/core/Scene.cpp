/*
 * Drives one frame from Begin to Render and keeps the settings that act across frames. Begin reads
 * input, advances timers and the background flash, then clears the target; Render draws the cursor
 * and overlay, presents the frame, waits for the frame limit and measures the time taken. That
 * time becomes Delta, which scales the flash and gamma fade steps of later frames. The setters
 * mostly just store values in the shared CoreState for these two calls to pick up.
 */
#include <kwz210/Scene.h>

#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/EngineRoot.h"
#include "core/FrameSteps.h"
#include "core/Globals.h"
#include "core/TextDraw.h"
#include "core/TimerTable.h"
#include "platform/Display.h"

namespace kwz {

namespace {

platform::Display* Display() { return State().Display.get(); }

// Each colour part falls by FlashSpeed * Delta and stops at 0, so unequal parts end at different
// frames. When all three are 0 the flash switches off and leaves the clear colour opaque black.
void StepFlash() {
  CoreState& s = State();
  if (!s.FlashOn) return;
  for (float* c : {&s.FlashRed, &s.FlashGreen, &s.FlashBlue}) {
    if (*c > 0) {
      *c -= s.FlashSpeed * s.Delta;
      if (*c < 0) *c = 0;
    }
  }
  if (s.FlashRed == 0 && s.FlashGreen == 0 && s.FlashBlue == 0) s.FlashOn = false;
  s.ClearColor = MakeColorARGB(255, s.FlashRed, s.FlashGreen, s.FlashBlue);
}

// The sign of the speed tells which side of the end value counts as past it. The value is clamped
// there, so a long frame cannot overshoot. Landing exactly on the end keeps the fade running for
// one more frame.
void StepGammaFade(Scene& scene) {
  CoreState& s = State();
  if (!s.GammaFading) return;
  s.GammaFadeValue += s.Delta * s.GammaFadeSpeed;
  if (s.GammaFadeSpeed > 0) {
    if (s.GammaFadeValue > s.GammaFadeEnd) {
      s.GammaFadeValue = s.GammaFadeEnd;
      s.GammaFading = false;
    }
  } else if (s.GammaFadeValue < s.GammaFadeEnd) {
    s.GammaFadeValue = s.GammaFadeEnd;
    s.GammaFading = false;
  }
  scene.SetGammaCorrection(s.GammaFadeValue);
}

// Delta: the last ten frame times, with a frame faster than their average stretched
// towards it.
void StepDelta(uint32_t now) {
  CoreState& s = State();
  // The unsigned subtraction stays right when the tick counter wraps. A frame counts as 50 ms at
  // most, so a long stall cannot make movement jump; a difference that turns out negative counts
  // as 50 too.
  s.FrameTime = std::min<int32_t>(static_cast<int32_t>(now - s.LastFrameTime), 50);
  if (s.FrameTime < 0) s.FrameTime = 50;
  s.LastFrameTime = now;
  // The ring uses places 1 to 10; place 0 is not part of the average.
  if (++s.FrameRingIndex > 10) s.FrameRingIndex = 1;
  s.FrameTimeRing[static_cast<size_t>(s.FrameRingIndex)] = s.FrameTime;
  double sum = 0;
  for (size_t i = 1; i <= 10; ++i) sum += s.FrameTimeRing[i];
  const double avg = sum / 10.0;
  // The average already includes this frame. Nine frames of 20 ms and one of 40 average 22, so
  // Delta is (22 + 40) / 2 = 31.
  if (avg < s.FrameTime) {
    s.Delta = static_cast<float>((avg + s.FrameTime) / 2.0);
  } else if (avg == s.FrameTime) {
    s.Delta = static_cast<float>(avg);
  } else {
    // A frame faster than the average waits for the difference: nine frames of 20 ms and one of 10
    // average 19, so it waits 9 ms and Delta is 14.5. LastFrameTime was taken before the wait,
    // which therefore counts in the next frame's time.
    WaitMs(CLng(avg - s.FrameTime));
    s.Delta = static_cast<float>((avg + s.FrameTime) / 2.0);
  }
}

}  // namespace

// Results above 32767 are raised by one and those past 65533 become 65535; negative ones become 0.
// At factor 1, entry 128 is 32640, entry 129 is 32895 + 1 = 32896 and entry 255 is 65026.
std::array<uint16_t, 256> GammaRamp(float factor) {
  std::array<uint16_t, 256> ramp{};
  for (int i = 0; i < 256; ++i) {
    const double v = RoundHalfEven(static_cast<double>(factor) * i * 255.0);
    if (v <= 32767) {
      ramp[static_cast<size_t>(i)] = static_cast<uint16_t>(std::max(0.0, v));
    } else if (v <= 65533) {
      ramp[static_cast<size_t>(i)] = static_cast<uint16_t>(v + 1);
    } else {
      ramp[static_cast<size_t>(i)] = 65535;
    }
  }
  return ramp;
}

std::string OverlayText() {
  const CoreState& s = State();
  // The sprites and the map are asked through the root's links; a core without them shows none.
  const int32_t sprites = s.Above ? s.Above->ActiveSpriteCount() : 0;
  return "FPS=" + std::to_string(s.FramesPerSecond) + " Sprites=" + std::to_string(sprites) +
         " Mouse=" + FormatSingle(s.MouseX) + "/" + FormatSingle(s.MouseY) +
         " Button=" + std::to_string(s.MouseButtons) + (s.Above ? s.Above->MapOverlayText(s.MouseX, s.MouseY) : "");
}

void Scene::HookStart() {
  CoreState& s = State();
  s.SpriteOpen = false;
  s.AdditiveBlend = false;
}

// Sets SpriteOpen whatever it was before HookStart, so the pair belongs between Begin and Render.
void Scene::HookEnd() {
  CoreState& s = State();
  s.AdditiveBlend = false;
  s.SpriteOpen = true;
}

void Scene::ResetRenderStates() { SetDefaultRenderStates(); }

void Scene::SetClearFlags(KWZClearFlags Flag) { State().ClearFlags = Flag; }

bool Scene::SetGammaCorrection(float GammaFactor) {
  // The ramp is applied to the frame when it is presented; every display can do that.
  State().GammaFactor = GammaFactor;
  return true;
}

void Scene::SetBackgroundFlash(float R, float G, float B, float Speed) {
  CoreState& s = State();
  s.FlashOn = true;
  s.FlashRed = R;
  s.FlashGreen = G;
  s.FlashBlue = B;
  s.FlashSpeed = Speed;
}

// This and the next two getters return the same platform display, not a Direct3D interface. The
// caller does not own it, and it is null when there is no display.
void* Scene::GetDirect3DDevice8() { return Display(); }
void* Scene::GetDirectX8() { return Display(); }
void* Scene::GetDirect3D8() { return Display(); }

// Begin's steps each stand alone: an error of one is ignored and the next one runs, so
// that a bad value (a flash colour past a byte) never stops the frame from starting.
template <class Step>
void IgnoringErrors(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

void Scene::Begin() {
  CoreState& s = State();
  IgnoringErrors(ReadInputDevices);
  IgnoringErrors(AdvanceTimers);
  // Runs before the clear below, so that the frame already shows the new flash colour.
  IgnoringErrors(StepFlash);
  IgnoringErrors([&] {
    if (auto* display = Display()) {
      display->SetRenderTarget(nullptr);
      // The clip is lifted for the clear and then set again from the stored viewport, so one
      // SetClipArea call lasts over many frames. A width or height of 0 or less means no clip.
      display->SetClip(std::nullopt);
      display->Clear(static_cast<uint32_t>(s.ClearColor));
      if (s.ClipViewport.Width > 0 && s.ClipViewport.Height > 0) {
        const auto& v = s.ClipViewport;
        display->SetClip(platform::IntRect{v.X, v.Y, v.X + v.Width, v.Y + v.Height});
      }
    }
  });
  s.SceneOpen = true;
  s.SpriteOpen = true;
}

void Scene::Render() {
  CoreState& s = State();
  if (s.Cursor.Enabled) DrawCursor();
  s.SpriteOpen = false;
  s.SceneOpen = false;
  if (s.SceneInfo) {
    s.SceneInfoText = OverlayText();
    DrawOverlayText(10, 10, 400, 50, s.SceneInfoText, 0, -1, "Arial", 8, false, false, 0, 0, 0);
  }
  // Comes before Present, so that the frame is shown with the factor just computed.
  StepGammaFade(*this);
  if (auto* display = Display()) display->Present(s.GammaFactor);
  CurrentClock().FramePresented();

  if (s.FrameRateLimit != 0) {
    CurrentClock().WaitUntil(s.NextFrameTime, nullptr);
    // Counted from the time after the wait, so a late frame shifts the schedule and later frames
    // do not rush to catch up.
    s.NextFrameTime = static_cast<uint32_t>(s.FrameInterval) + TickCount();
  }
  const uint32_t now = TickCount();
  // Once at least 1000 ms have passed, the counted frames become the reported rate. The present
  // frame is counted afterwards, in the new period.
  if (TickDiff(now, s.LastFpsTime) > 999) {
    s.LastFpsTime = now;
    s.FramesPerSecond = s.FrameCount;
    s.FrameCount = 0;
    MusicEndCheck();
  }
  StepDelta(now);
  ++s.FrameCount;
}

void Scene::FrameRate(int32_t value) {
  CoreState& s = State();
  if (value >= 1) {
    s.FrameRateLimit = value;
    // The interval is in whole milliseconds: 60 gives 16.67, rounded to 17, so the real rate is
    // slightly below 60.
    s.FrameInterval = CLng(1000.0 / value);
    InitDeltaTable(value);
  } else {
    s.FrameInterval = 0;
    InitDeltaTable(50);
  }
}

void Scene::SetGammaFading(float GammaStart, float GammaEnd, float Speed) {
  CoreState& s = State();
  s.GammaFading = true;
  s.GammaFadeValue = GammaStart;
  s.GammaFadeEnd = GammaEnd;
  // Speed is given without regard to direction. Fading from 1 to 0 at 0.001 stores -0.001, which
  // at a Delta of 20 lowers the factor by 0.02 a frame.
  s.GammaFadeSpeed = GammaStart <= GammaEnd ? Speed : -Speed;
  SetGammaCorrection(GammaStart);
}

// Returns the measured rate, not the limit set by the overload above.
int32_t Scene::FrameRate() { return State().FramesPerSecond; }
bool Scene::IsGammaFading() { return State().GammaFading; }
void Scene::SceneInfo(bool value) { State().SceneInfo = value; }
bool Scene::SceneInfo() { return State().SceneInfo; }

// A running flash overwrites this colour at each Begin.
void Scene::SetBackgroundColor(int16_t R, int16_t G, int16_t B) { State().ClearColor = ARGB(255, R, G, B); }

bool Scene::SaveScreenShot(const std::string& FullFilePath) { return ModSaveScreenShot(FullFilePath); }

void Scene::SetClipArea(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  CoreState& s = State();
  s.ClipViewport = ClipViewportRecord{X, Y, Width, Height, 0.0f, 1.0f};
  if (auto* display = Display()) display->SetClip(platform::IntRect{X, Y, X + Width, Y + Height});
}

}  // namespace kwz
