// Music whose file does not say its length (a VBR MP3 without a Xing header) plays to
// its end through the public API: the length, the frame's end check and the loop agree
// with the sound.
#include <gtest/gtest.h>

#include <utility>

#include <kwz210/Music.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "engine/MixRate.h"
#include "engine/MusicFixture.h"
#include "support/VbrMp3.h"

namespace kwz {
namespace {

constexpr int Period = 512;
constexpr double TuneSeconds = 8.0;

class MusicGuessedLengthTest : public MusicFixture {
 protected:
  void SetUp() override {
    MusicFixture::SetUp();
    ASSERT_TRUE(test::EncodeVbrMp3WithoutXing((dir_ / "vbr.mp3").string(), TuneSeconds));
  }

  // Plays periods as the device and the frame would, for at most `seconds` of sound or
  // until `stop` says so; the seconds of sound played.
  template <typename Stop>
  double PlayUntil(double seconds, Stop stop) {
    int64_t frames = 0;
    for (; frames < seconds * Rate; frames += Period) {
      test::Pull(*State().Mixer, Period);
      MusicEndCheck();
      if (stop()) break;
    }
    return static_cast<double>(frames + Period) / Rate;
  }

  std::shared_ptr<Music> music_ = detail::MakeService<Music>();
};

TEST_F(MusicGuessedLengthTest, WithoutRepeatItPlaysUntilItsEnd) {
  ASSERT_TRUE(music_->Load("vbr.mp3"));
  EXPECT_NEAR(music_->GetLength(), TuneSeconds - 0.1, 0.1);
  ASSERT_TRUE(music_->Play(false));
  const double stopped = PlayUntil(2 * TuneSeconds, [&] { return !music_->IsPlaying(); });
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_NEAR(stopped, TuneSeconds - 0.1, 0.1) << "IsPlaying stays true until the end";
}

TEST_F(MusicGuessedLengthTest, WithRepeatItRestartsOnlyAtItsEnd) {
  ASSERT_TRUE(music_->Load("vbr.mp3"));
  ASSERT_TRUE(music_->Play(true));
  double last = 0;
  const double restarted = PlayUntil(2 * TuneSeconds, [&] {
    const double at = music_->GetPosition();
    return std::exchange(last, at) > at;
  });
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_NEAR(restarted, TuneSeconds - 0.1, 0.1) << "the first restart comes at the end";
  EXPECT_LT(music_->GetPosition(), 0.1) << "and goes back to the start";
}

}  // namespace
}  // namespace kwz
