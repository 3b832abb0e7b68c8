// What never waits for the music's decoding, on the stream itself: while the decoder is
// held as the audio thread holds it over a period, every setting and reading of the
// engine thread returns, and the mixer's pull sits the music's period out, silent, rather
// than wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Mixer.h"
#include "platform/MusicRate.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

// Only a call that waits for the decoder can take this long: the decoder is let go after.
constexpr auto MusicLocksPatience = std::chrono::seconds(5);

class MusicLocksTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_ / "level.wav", test::MakeWav(1, 16, Rate, test::Constant(1, Rate, 0.5f)));
    std::string error;
    music_ = MusicStream::Open((dir_ / "level.wav").string(), mixer_, error);
    ASSERT_TRUE(music_) << error;
  }

  // Runs f on another thread while this one holds the decoder; true when it returned
  // before the decoder was let go.
  bool ReturnsWhileTheDecoderIsHeld(const std::function<void()>& f) {
    std::unique_lock held = music_->HoldDecoding();
    auto call = std::async(std::launch::async, f);
    const bool returned = call.wait_for(MusicLocksPatience) == std::future_status::ready;
    held.unlock();
    call.get();
    return returned;
  }

  test::TempDir dir_;
  Mixer mixer_{Rate};
  std::shared_ptr<MusicStream> music_;
};

TEST_F(MusicLocksTest, NoSettingOrReadingWaitsForTheDecoder) {
  struct Case {
    const char* what;
    std::function<void(MusicStream&)> call;
  };
  const Case cases[] = {
      {"Run", [](MusicStream& m) { m.Run(); }},
      {"Pause", [](MusicStream& m) { m.Pause(); }},
      {"SetVolume", [](MusicStream& m) { m.SetVolume(-600); }},
      {"SetBalance", [](MusicStream& m) { m.SetBalance(2500); }},
      {"SetRate", [](MusicStream& m) { m.SetRate(1.5); }},
      {"Rate", [](MusicStream& m) { EXPECT_DOUBLE_EQ(m.Rate(), 1.5); }},
      {"Running", [](MusicStream& m) { EXPECT_FALSE(m.Running()); }},
      {"Position", [](MusicStream& m) { EXPECT_DOUBLE_EQ(m.Position(), 0.0); }},
      {"Ended", [](MusicStream& m) { EXPECT_FALSE(m.Ended()); }},
      {"Error", [](MusicStream& m) { EXPECT_EQ(m.Error(), ""); }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ReturnsWhileTheDecoderIsHeld([&] { c.call(*music_); })) << c.what << " waited for the decoder";
  }
}

TEST_F(MusicLocksTest, TheMixersPullSitsTheMusicsPeriodOut) {
  music_->Run();
  std::vector<float> period;
  EXPECT_TRUE(ReturnsWhileTheDecoderIsHeld([&] { period = test::Pull(mixer_, Period); }))
      << "the pull waited for the decoder";
  EXPECT_EQ(test::SoundingFrames(period), 0);
  EXPECT_DOUBLE_EQ(music_->Position(), 0.0) << "the music stood still over the period it sat out";
  EXPECT_EQ(test::SoundingFrames(test::Pull(mixer_, Period)), Period) << "and plays at the next";
}

}  // namespace
}  // namespace kwz::platform
