// A video's sound beside its pictures, on a virtual clock that plays the mixer out as it
// moves (a device's worth of samples for every millisecond): where each stream starts,
// which one ends the video, and why a sound that cannot play is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/Clock.h>
#include <kwz210/Video.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/EncodeSoundVideo.h"
#include "support/RecordingNull.h"
#include "support/TestSupport.h"
#include "engine/MixRate.h"
#include "VideoFixture.h"

namespace kwz {
namespace {


class VideoSoundTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    State().Mixer = mixer_;
    FreshClock();
    // The time of each picture shown.
    display_->onPresent = [this] { shownAt_.push_back(TickCount() / 1000.0); };
  }
  // The clock back at 0, nothing heard yet.
  void FreshClock() {
    clock_ = std::make_shared<MixingClock>(*mixer_, Rate);
    UseClock(clock_);
  }

  std::shared_ptr<platform::Mixer> mixer_ = std::make_shared<platform::Mixer>(Rate);
  std::shared_ptr<MixingClock> clock_;
  std::vector<double> shownAt_;
  std::shared_ptr<Video> video_ = detail::MakeService<Video>();
};

// Two seconds of pictures and five of sound: the sound is heard whole, and the last
// picture stays until it ends. An AVI gave its pictures' length as the file's and ended
// after 2 s.
TEST_F(VideoSoundTest, ItEndsWithItsLongestStream) {
  for (const char* container : {"avi", "matroska", "mpegts"}) {
    SCOPED_TRACE(container);
    test::SoundVideoLayout layout;
    layout.container = container;
    layout.soundEncoder = "libmp3lame";
    layout.pictureSeconds = 2;
    layout.soundSeconds = 5;
    const std::string name = std::string("long.") + container;
    ASSERT_TRUE(test::EncodeSoundVideo((dir_ / name).string(), layout, [](int i) { return i < 10 ? Red : Blue; }));
    FreshClock();
    display_->pictures.clear();
    shownAt_.clear();

    EXPECT_TRUE(video_->Play(name, false, false));
    const double took = TickCount() / 1000.0;
    EXPECT_GE(took, 5.0);
    EXPECT_LE(took, 5.0 + 2 * 0.125);
    EXPECT_LT(clock_->firstHeard, 0.1);
    EXPECT_GT(clock_->lastHeard, 4.95) << "of 5 s of sound";
    ASSERT_EQ(display_->pictures.size(), 20u);
    EXPECT_TRUE(Bluish(display_->pictures.back()));
    EXPECT_LE(shownAt_.back(), 2.1) << "nothing is drawn over the last picture";
  }
}

// Each stream keeps its first time stamp: the one that starts later is heard or shown
// that much later, within a picture's time. Each was counted from its own start. Stamps
// far apart are taken for damaged ones, and both streams start at once.
TEST_F(VideoSoundTest, EachStreamStartsWhereTheFilePutsIt) {
  struct Case {
    const char* what;
    const char* container;
    const char* soundEncoder;
    double pictureStart, soundStart;
    double heardAfterShown;
  };
  const Case cases[] = {
      {"Matroska, sound 1 s after the first picture", "matroska", "mp2", 0, 1, 1},
      {"Matroska, pictures 1 s after the sound", "matroska", "mp2", 1, 0, -1},
      {"MPEG-TS, sound 1 s after the first picture", "mpegts", "libmp3lame", 0, 1, 1},
      {"MPEG-TS, pictures 1 s after the sound", "mpegts", "libmp3lame", 1, 0, -1},
      {"Matroska, sound stamped 100 s after the first picture", "matroska", "mp2", 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SoundVideoLayout layout;
    layout.container = c.container;
    layout.soundEncoder = c.soundEncoder;
    layout.pictureStart = c.pictureStart;
    layout.soundStart = c.soundStart;
    layout.fps = 25;
    layout.pictureSeconds = 2;
    layout.soundSeconds = 2;
    ASSERT_TRUE(test::EncodeSoundVideo((dir_ / "late.vid").string(), layout, [](int) { return Red; }));
    FreshClock();
    shownAt_.clear();

    EXPECT_TRUE(video_->Play("late.vid", false, false));
    ASSERT_FALSE(shownAt_.empty());
    ASSERT_GE(clock_->firstHeard, 0);
    const double frame = 1.0 / layout.fps;
    EXPECT_NEAR(clock_->firstHeard - shownAt_.front(), c.heardAfterShown, frame);
    // An MP3 encoder's delay (50 ms here) is silence at the start of its sound.
    EXPECT_LT(std::min(clock_->firstHeard, shownAt_.front()), 0.1) << "the earlier stream starts at once";
  }
}

// The pictures play silent when the sound cannot, and the log says why; a video with no
// sound stream says nothing.
TEST_F(VideoSoundTest, ASoundThatDoesNotPlayIsNamedInTheLog) {
  struct Case {
    const char* name;
    const char* encoder;
    int rate;
    const char* cause;  // empty: nothing is logged
  };
  test::SoundVideoLayout layout;
  const Case cases[] = {
      {"ac3.mkv", "ac3", 48000, "its ac3 stream is not a music codec the engine plays"},
      {"slow.avi", "pcm_s16le", 500, "unsupported sample rate: 500 Hz"},
      {"mute.avi", nullptr, 0, ""},
  };
  State().LogState = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.encoder != nullptr) {
      layout.container = std::string(c.name).ends_with(".mkv") ? "matroska" : "avi";
      layout.soundEncoder = c.encoder;
      layout.rate = c.rate;
      ASSERT_TRUE(test::EncodeSoundVideo((dir_ / c.name).string(), layout, [](int) { return Red; }));
    } else {
      ASSERT_TRUE(test::EncodeVideo((dir_ / c.name).string(), 32, 24, 10, 10, [](int) { return Red; }));
    }
    display_->pictures.clear();
    EXPECT_TRUE(video_->Play(c.name, false, false));
    EXPECT_EQ(display_->pictures.size(), 10u) << "the pictures play";
  }
  const auto lines = test::ReadLines(dir_ / "data.log");
  for (const Case& c : cases) {
    const std::string prefix = std::string("Video.Play: ") + c.name + ": ";
    const auto said = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(prefix) != std::string::npos; });
    if (*c.cause == '\0') {
      EXPECT_EQ(said, lines.end()) << *said;
    } else {
      ASSERT_NE(said, lines.end()) << c.name;
      EXPECT_NE(said->find(std::string("its sound does not play: ") + c.cause), std::string::npos) << *said;
    }
  }
}

}  // namespace
}  // namespace kwz
