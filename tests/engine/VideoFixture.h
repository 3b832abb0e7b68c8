#pragma once
// The engine state a video plays in: a 640x480 window on a recording display, the media
// in a folder of the test's own. The state and the system clock are put back after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <kwz210/Clock.h>
#include "core/CoreState.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/RecordingNull.h"
#include "support/TestSupport.h"

namespace kwz {

// The colours the video tests paint their pictures with, and how a shown pixel is told
// apart after scaling and colour conversion.
inline constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;
inline bool Reddish(uint32_t argb) { return ((argb >> 16) & 0xFF) > 200 && (argb & 0xFF) < 60; }
inline bool Bluish(uint32_t argb) { return (argb & 0xFF) > 200 && ((argb >> 16) & 0xFF) < 60; }

// A virtual clock that pulls the mixer for the time each sleep passes, as a device would,
// and notes when the sound is first and last heard.
class MixingClock final : public Clock {
 public:
  MixingClock(platform::Mixer& mixer, int rate) : mixer_(mixer), rate_(rate) {}
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override {
    if (poll) poll();
    Pass(target);
  }
  void Sleep(uint32_t ms) override { Pass(now_ + ms); }

  // Seconds on the clock at the first and the last sample heard; negative while none was.
  double firstHeard = -1, lastHeard = -1;
  // Runs each time the clock has moved, with its new time (to press a key).
  std::function<void(uint32_t)> onPass;

 private:
  void Pass(uint32_t target) {
    now_ = target;
    const int64_t due = int64_t{now_} * rate_ / 1000;
    const std::vector<float> out = test::Pull(mixer_, static_cast<int>(due - pulled_));
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      if (std::abs(out[i]) < 0.02f && std::abs(out[i + 1]) < 0.02f) continue;
      lastHeard = static_cast<double>(pulled_ + static_cast<int64_t>(i / 2)) / rate_;
      if (firstHeard < 0) firstHeard = lastHeard;
    }
    pulled_ = due;
    if (onPass) onPass(now_);
  }

  platform::Mixer& mixer_;
  int rate_;
  uint32_t now_ = 0;
  int64_t pulled_ = 0;
};

class VideoFixture : public testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    s.MediaPath = dir_.str();
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    s.Windowed = true;
    s.KeyboardState.fill(0);
    display_ = test::MakeRecordingDisplay();
    s.Display = display_;
  }
  void TearDown() override {
    CoreState& s = State();
    s.Display.reset();
    s.Mixer.reset();
    s.KeyboardState.fill(0);
    s.LogState = false;
    s.MediaPath.clear();
    UseClock(std::make_shared<SystemClock>());
  }

  test::TempDir dir_;
  std::shared_ptr<test::RecordingDisplay> display_;
};

}  // namespace kwz
