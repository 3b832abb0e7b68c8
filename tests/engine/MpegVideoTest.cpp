// Videos of the MPEG family and their MP2 sound through the public API: the classic cut
// scene (MPEG-1 or MPEG-2 in an MPEG program stream), H.264 with MP2 in MPEG-TS, and MP2
// as music wherever its container first calls it MP3.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/Clock.h>
#include <kwz210/Music.h>
#include <kwz210/Video.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/HangGuard.h"
#include "support/MpegMedia.h"
#include "support/PeakResident.h"
#include "support/RecordingNull.h"
#include "support/TestSupport.h"
#include "engine/MixRate.h"
#include "VideoFixture.h"

namespace kwz {
namespace {

constexpr int Fps = 25;

struct Movie {
  const char* what;
  const char* file;
  const char* container;
  const char* encoder;
};

// One of each kind a game ships: the classic cut scene, a DVD's, and H.264 and MPEG-2
// with FFmpeg's default sound for MPEG-TS.
const Movie Movies[] = {
    {"MPEG-1 with MP2 in an MPEG program stream", "cut.mpg", "mpeg", "mpeg1video"},
    {"MPEG-2 with MP2 in a DVD's program stream", "dvd.vob", "vob", "mpeg2video"},
    {"H.264 with MP2 in MPEG-TS", "cut.ts", "mpegts", "libx264"},
    {"MPEG-2 with MP2 in MPEG-TS", "mpeg2.ts", "mpegts", "mpeg2video"},
};

class MpegVideoTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    CoreState& s = State();
    s.LogState = true;
    s.Mixer = mixer_;
    s.MusicMute = false;
    init_dm();
    clock_ = std::make_shared<MixingClock>(*mixer_, Rate);
    UseClock(clock_);
  }
  void TearDown() override {
    MusicStreamRelease();
    VideoFixture::TearDown();
  }
  // `seconds` at Fps, red for the first half and blue for the second, over a 440 Hz tone.
  void Write(const Movie& m, double seconds) {
    const int frames = static_cast<int>(seconds * Fps);
    ASSERT_TRUE(test::EncodeMpegVideo((dir_ / m.file).string(), m.container, m.encoder, 32, 24, Fps, frames,
                                      [&](int i) { return i < frames / 2 ? Red : Blue; }, 440.0));
  }

  std::shared_ptr<platform::Mixer> mixer_ = std::make_shared<platform::Mixer>(Rate);
  std::shared_ptr<MixingClock> clock_;
  std::shared_ptr<Video> video_ = detail::MakeService<Video>();
  std::shared_ptr<Music> music_ = detail::MakeService<Music>();
};

// Each plays every picture for its length, leaves its last picture up, and its MP2 sound
// is heard while the pictures show. The program streams were refused as a format off the
// list, and the transport stream's pictures played in silence: its MP2, declared as MP3,
// went to the MP3 decoder, which would not open.
TEST_F(MpegVideoTest, CutScenesPlayTheirLengthWithTheirSound) {
  for (const Movie& m : Movies) {
    SCOPED_TRACE(m.what);
    Write(m, 1.0);
    display_->pictures.clear();
    clock_->firstHeard = clock_->lastHeard = -1;
    const uint32_t start = TickCount();
    EXPECT_TRUE(video_->Play(m.file, false, false));
    const uint32_t took = TickCount() - start;
    EXPECT_GE(took, 1000u);
    EXPECT_LE(took, 1000u + 250u);
    ASSERT_EQ(display_->pictures.size(), size_t{Fps});
    EXPECT_TRUE(Reddish(display_->pictures.front()));
    EXPECT_TRUE(Bluish(display_->pictures.back())) << "the last picture stays";
    EXPECT_LT(clock_->firstHeard - start / 1000.0, 0.1);
    EXPECT_GT(clock_->lastHeard - start / 1000.0, 0.9) << "the tone is heard while the pictures show";
  }
}

// Without a sound device the sound plays out only as the caller pulls the mixer. A caller
// that pulls only while pictures show (and a clock that moves without pulling) leaves the
// sound short of its end: the video ends a little after the sound stops moving, where it
// waited for ever.
TEST_F(MpegVideoTest, ASoundNobodyPlaysOutHoldsNoVideo) {
  const Movie& m = Movies[0];
  Write(m, 1.0);
  UseVirtualClock(0);
  display_->onPresent = [&] { test::Pull(*mixer_, Rate / Fps / 2); };
  {
    const test::HangGuard guard(10, "a video waiting for a sound that nobody plays out");
    EXPECT_TRUE(video_->Play(m.file, false, false));
  }
  EXPECT_GE(TickCount(), 1000u);
  EXPECT_LE(TickCount(), 1000u + 1000u + 250u) << "a second after the sound last moved";
  display_->onPresent = nullptr;
}

// A sequence header claiming a picture larger than a video the engine plays (MPEG-1
// allows 4095x4095, 16.8 million pixels): the decoder refuses it before it allocates a
// picture, and the log names the size.
TEST_F(MpegVideoTest, APictureSizeClaimedInTheSequenceHeaderIsRefused) {
  const Movie claiming[] = {Movies[0], Movies[1], Movies[3]};
  for (const Movie& m : claiming) {
    SCOPED_TRACE(m.what);
    Write(m, 1.0);
    test::WriteFile(dir_ / m.file, test::WithClaimedPictureSize(test::ReadFile(dir_ / m.file), 4000, 4000));
    display_->pictures.clear();
    const test::PeakRun run = test::RunMeasuringPeak(int64_t{32} << 20, [&] {
      return !video_->Play(m.file, false, false) && display_->pictures.empty();
    });
    EXPECT_TRUE(run.ok) << "peak growth " << (run.growth >> 20) << " MiB";
  }
  const auto lines = test::ReadLines(dir_ / "data.log");
  for (const Movie& m : claiming) {
    const char* file = m.file;
    const std::string said = std::string("Video.Play: ") + file + ": its pictures of 4000x4000 are larger";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(said) != std::string::npos;
    })) << said;
  }
}

// The same files' sound as music, and an MP2 file named as an MP3, which was refused
// ("cannot open the decoder"): each plays its length, and is heard to its end.
TEST_F(MpegVideoTest, Mp2PlaysAsMusicWhereverItIs) {
  ASSERT_TRUE(test::EncodeTune((dir_ / "tune.mp3").string(), "mp2", "mp2", Rate, 2.0, 440.0));
  std::vector<std::string> files = {"tune.mp3"};
  for (const Movie& m : Movies) {
    Write(m, 2.0);
    files.push_back(m.file);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(music_->Load(file));
    EXPECT_NEAR(music_->GetLength(), 1.9f, 0.08f);
    ASSERT_TRUE(music_->Play(false));
    EXPECT_GT(test::SoundingFrames(test::Pull(*mixer_, Rate)), Rate * 9 / 10);
    EXPECT_GT(test::SoundingFrames(test::Pull(*mixer_, Rate * 9 / 10)), Rate * 8 / 10) << "to its end";
    music_->StopMusic();
  }
}

}  // namespace
}  // namespace kwz
