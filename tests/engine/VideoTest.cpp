// Video playback on a recording stand-in for the display and a scripted virtual clock:
// placement, playing to the end, skipping, repeating and refusing what cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

#include <kwz210/Clock.h>
#include <kwz210/Video.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "core/VideoPlacement.h"
#include "platform/Display.h"
#include "support/RecordingNull.h"
#include "platform/Mixer.h"
#include "platform/VideoStream.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/ClaimingMedia.h"
#include "support/EncodeMedia.h"
#include "support/EncodeSoundVideo.h"
#include "support/HandMadeMedia.h"
#include "support/HandMadePng.h"
#include "support/PeakResident.h"
#include "support/TestSupport.h"
#include "VideoFixture.h"

namespace kwz {
namespace {

using test::RecordingDisplay;

// A virtual clock that runs a script on every sleep (to press and release keys).
class ScriptedClock final : public Clock {
 public:
  explicit ScriptedClock(std::function<void(uint32_t)> script) : script_(std::move(script)) {}
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override {
    if (poll) poll();
    now_ = target;
  }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    script_(now_);
  }

 private:
  uint32_t now_ = 0;
  std::function<void(uint32_t)> script_;
};


class VideoTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    State().ClearColor = static_cast<int32_t>(0xFF102030u);
    // One second at 10 pictures a second: five red, then five blue.
    ASSERT_TRUE(test::EncodeVideo((dir_ / "clip.avi").string(), 32, 24, 10, 10,
                                  [](int i) { return i < 5 ? Red : Blue; }));
  }
  // Installs a clock that presses key at pressMs and lets it go at releaseMs. Keys are
  // polled every 125 ms and the player waits for them to be let go without the clock
  // moving, so a press of exactly 125 ms is both seen and let go in time.
  void KeyScript(size_t key, uint32_t pressMs, uint32_t releaseMs) {
    UseClock(std::make_shared<ScriptedClock>([=](uint32_t now) {
      State().KeyboardState[key] = (now >= pressMs && now < releaseMs) ? 128 : 0;
    }));
  }

  std::shared_ptr<Video> video_ = detail::MakeService<Video>();
};

TEST(VideoPlacement, KeepsTheAspectAndCentres) {
  struct Case {
    int32_t w, h, scale;
    VideoRect expected;
  };
  for (const Case c : {Case{320, 240, 100, {0, 0, 640, 480}}, Case{320, 240, 50, {160, 120, 320, 240}},
                       Case{1280, 480, 100, {0, 120, 640, 240}}, Case{240, 320, 100, {140, 0, 360, 480}},
                       Case{320, 240, 200, {0, 0, 1280, 960}}, Case{100, 100, 100, {80, 0, 480, 480}}}) {
    const VideoRect r = FitVideo(c.w, c.h, c.scale, 640, 480);
    EXPECT_EQ(r.Left, c.expected.Left) << c.w << "x" << c.h << "@" << c.scale;
    EXPECT_EQ(r.Top, c.expected.Top) << c.w << "x" << c.h << "@" << c.scale;
    EXPECT_EQ(r.Width, c.expected.Width) << c.w << "x" << c.h << "@" << c.scale;
    EXPECT_EQ(r.Height, c.expected.Height) << c.w << "x" << c.h << "@" << c.scale;
  }
  EXPECT_THROW(FitVideo(320, 0, 100, 640, 480), Error);
  EXPECT_THROW(FitVideo(0, 240, 100, 640, 480), Error);
}

TEST_F(VideoTest, PlaysEveryPictureToTheEnd) {
  KeyScript(1, 100000, 100000);
  EXPECT_TRUE(video_->Play("clip.avi", false, true, 320, 240, 50));
  const uint32_t took = TickCount();
  EXPECT_GE(took, 1000u);
  EXPECT_LE(took, 1000u + 2 * 125u);
  ASSERT_EQ(display_->pictures.size(), 10u);
  EXPECT_TRUE(Reddish(display_->pictures.front()));
  EXPECT_TRUE(Bluish(display_->pictures.back()));
  EXPECT_EQ(display_->presents, 10);
  ASSERT_FALSE(display_->quads.empty());
  const platform::QuadDraw& q = display_->quads.back();
  EXPECT_FLOAT_EQ(q.X, 160);
  EXPECT_FLOAT_EQ(q.Y, 120);
  EXPECT_FLOAT_EQ(q.ScaleX * 32, 320);
  EXPECT_FLOAT_EQ(q.ScaleY * 24, 240);
  EXPECT_EQ(q.Source.Right, 32);
  EXPECT_TRUE(display_->clears.empty()) << "in a window the video lies over the last frame";
}

TEST_F(VideoTest, FullScreenClearsBehindTheVideo) {
  State().Windowed = false;
  State().TripleBuffered = true;
  KeyScript(1, 100000, 100000);
  EXPECT_TRUE(video_->Play("clip.avi"));
  ASSERT_GE(display_->clears.size(), 12u) << "twice before, then with every picture";
  for (uint32_t c : display_->clears) EXPECT_EQ(c, 0xFF102030u);
  EXPECT_EQ(display_->presents, 12);
  State().TripleBuffered = false;
}

TEST_F(VideoTest, SkipKeyEndsItEarly) {
  KeyScript(57, 300, 425);  // Space
  EXPECT_TRUE(video_->Play("clip.avi"));
  EXPECT_LT(TickCount(), 700u);
  EXPECT_GE(display_->pictures.size(), 3u);
  EXPECT_LT(display_->pictures.size(), 7u);
}

TEST_F(VideoTest, KeysAreIgnoredWithoutCanSkip) {
  KeyScript(1, 200, 900);  // Escape, let go before the end
  EXPECT_TRUE(video_->Play("clip.avi", false, false));
  EXPECT_GE(TickCount(), 1000u);
  EXPECT_EQ(display_->pictures.size(), 10u);
}

TEST_F(VideoTest, RepeatPlaysAgainUntilSkipped) {
  KeyScript(28, 2500, 2625);  // Return
  EXPECT_TRUE(video_->Play("clip.avi", true, true));
  EXPECT_GE(TickCount(), 2500u);
  EXPECT_GE(display_->pictures.size(), 24u);
  EXPECT_TRUE(Reddish(display_->pictures[10])) << "the second pass starts at the first picture";
}

TEST_F(VideoTest, TheVideosSoundGoesThroughTheMixer) {
  ASSERT_TRUE(test::EncodeVideo((dir_ / "talk.avi").string(), 32, 24, 10, 10, [](int) { return Red; }, 440.0));
  auto mixer = std::make_shared<platform::Mixer>(22050);
  State().Mixer = mixer;
  int sounding = 0;
  display_->onPresent = [&] { sounding += test::SoundingFrames(test::Pull(*mixer, 2205)); };
  KeyScript(1, 100000, 100000);
  EXPECT_TRUE(video_->Play("talk.avi"));
  EXPECT_GT(sounding, 5 * 2205 / 2) << "the tone is heard while the pictures show";
  EXPECT_EQ(test::SoundingFrames(test::Pull(*mixer, 2205)), 0) << "and leaves the mixer with the video";
  State().Mixer.reset();
}

TEST_F(VideoTest, RefusesWhatCannotPlay) {
  KeyScript(1, 100000, 100000);
  test::WriteFile(dir_ / "junk.avi", std::string(5000, '\x42'));
  EXPECT_FALSE(video_->Play("missing.avi"));
  EXPECT_FALSE(video_->Play("junk.avi"));
  EXPECT_FALSE(video_->Play("clip.avi", false, true, 320, 0)) << "no aspect to keep";
  State().Display.reset();
  EXPECT_FALSE(video_->Play("clip.avi"));
  EXPECT_TRUE(display_->pictures.empty());
}

// Files of a few bytes that claim 8192 x 8192: nothing is allocated for the claim, so a
// file with no frame costs nothing and is not played, and a picture is refused before it
// is decoded. Each had the engine allocate its size several times over (825 MB for the
// YUV4MPEG2 header, 1.35 GB for the GIF, 826 MB for the WebP), and the first two played.
TEST_F(VideoTest, FilesThatClaimAPictureSizeCostNothingForIt) {
  KeyScript(1, 100000, 100000);
  struct Case {
    const char* what;
    std::string file;
    bool plays;
  };
  const Case cases[] = {
      {"YUV4MPEG2 header, no frame", test::ClaimingY4m(8192, 8192), false},
      {"GIF screen, no image", test::ScreenOnlyGif(8192, 8192), false},
      {"lossless WebP", test::LosslessWebp(8192, 8192), false},
      {"YUV4MPEG2 with three frames", test::GreyY4m(64, 48, 3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(dir_ / "claim.vid", c.file);
    const test::PeakRun run = test::RunMeasuringPeak(int64_t{64} << 20, [&] {
      return video_->Play("claim.vid") == c.plays && display_->pictures.size() == (c.plays ? 3u : 0u);
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
}

// The media gate. Files of a few kilobytes that claim far more than they hold, each as a
// hostile user would make it: each is refused or played within a bound on the child
// process's whole memory, and a video that plays returns in seconds of its clock. What
// each cost before the gate: the MP4 2 GB building an index of 85,000,000 samples, as
// music and as a video; the ICO 4 GB decoding the one picture for each of its 500
// entries; the FLV 250 MB for a decoder opened without a size limit; the four streams
// 688 MB (every stream's first picture decoded while probing); 16 references at
// 8192x8192 2.4 GB; the one picture claiming an hour kept Play for that hour.
TEST_F(VideoTest, TheGateRefusesOrPlaysWhatFilesClaimWithinBounds) {
  KeyScript(1, 100000, 100000);
  using test::H264Claim;
  struct Case {
    const char* what;
    std::string bytes;
    bool plays;        // as a video
    bool asMusic;      // also refused as music
    int64_t limitMiB;  // the child's whole growth
  };
  const auto mkv = [&](const std::vector<H264Claim>& claims, int frames, int refs, bool chroma444 = false) {
    const auto path = dir_ / "made.mkv";
    EXPECT_TRUE(test::ClaimingH264(path.string(), claims, frames, refs, chroma444));
    return test::ReadFile(path);
  };
  const H264Claim small{};
  const H264Claim huge{8192, 8192};
  const Case cases[] = {
      {"MP4 whose sound track claims 85,000,000 samples", test::Mp4ClaimingSamples(85000000, false), false, true, 32},
      {"MP4 whose video track claims 85,000,000 samples", test::Mp4ClaimingSamples(85000000, true), false, true, 32},
      {"ICO of 500 entries over one 8192x8192 1-bit PNG", test::ManyEntryIco(test::BlackBitPng(8192, 8192), 500),
       false, true, 32},
      {"FLV whose only stream, found while reading, claims 16000x16000", test::FlvH263Claiming(16000, 16000), false,
       true, 32},
      {"Matroska of a 64x48 stream and three claiming 8192x8192", mkv({small, huge, huge, huge}, 3, 1), true, false,
       48},
      {"Matroska claiming 8192x8192 and 16 references, its track 64x48",
       mkv({{8192, 8192, false}}, 20, 16), false, false, 64},
      {"Matroska claiming 2048x1152 4:4:4 at 14 bits and 16 references", mkv({{2048, 1152, true, 14}}, 20, 16, true),
       false, false, 64},
      {"Matroska of 1920x1088 with 16 references", mkv({{1920, 1088}}, 20, 16), true, false, 160},
      {"Matroska of one 64x48 picture claiming an hour", test::WithMatroskaDuration(mkv({small}, 1, 1), 3600), true,
       false, 32},
  };
  auto mixer = std::make_shared<platform::Mixer>(22050);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    test::WriteFile(dir_ / "claim.vid", c.bytes);
    const test::PeakRun run = test::RunMeasuringPeak(c.limitMiB << 20, [&] {
      const bool played = video_->Play("claim.vid", false, false);
      return played == c.plays && TickCount() < 3000 && (display_->pictures.empty() != c.plays);
    });
    EXPECT_TRUE(run.ok) << "peak growth " << (run.growth >> 20) << " MiB";
    if (!c.asMusic) continue;
    const test::PeakRun music = test::RunMeasuringPeak(c.limitMiB << 20, [&] {
      std::string error;
      return !platform::MusicStream::Open((dir_ / "claim.vid").string(), *mixer, error) && !error.empty();
    });
    EXPECT_TRUE(music.ok) << "as music: peak growth " << (music.growth >> 20) << " MiB";
  }
}

// 300 pictures all stamped 0, the last ten blue: the player decodes the backlog a step
// at a time without waiting between steps, so the last picture is up within the first
// poll and the video ends at the next. Waiting 10 ms between the 75 steps held it 875 ms.
TEST_F(VideoTest, APictureBacklogIsDecodedWithoutWaiting) {
  KeyScript(1, 100000, 100000);
  constexpr int Pictures = 300;
  ASSERT_TRUE(test::EncodeSameStampVideo((dir_ / "backlog.mkv").string(), 32, 24, Pictures,
                                         [](int i) { return i < Pictures - 10 ? Red : Blue; }));
  EXPECT_TRUE(video_->Play("backlog.mkv", false, false));
  EXPECT_LE(TickCount(), 2 * 125u);
  ASSERT_FALSE(display_->pictures.empty());
  EXPECT_TRUE(Bluish(display_->pictures.back())) << "the last picture is shown";
}

// A format off the list is refused by name, and the reason is in the log.
TEST_F(VideoTest, AFormatOffTheListIsNamedInTheLog) {
  KeyScript(1, 100000, 100000);
  State().LogState = true;
  test::WriteFile(dir_ / "cut.mp4", test::Mp4ClaimingSamples(10, true));
  EXPECT_FALSE(video_->Play("cut.mp4"));
  // A size that only the stream's own header claims is named too.
  ASSERT_TRUE(test::ClaimingH264((dir_ / "big.mkv").string(), {{8192, 8192, false}}, 1, 1));
  EXPECT_FALSE(video_->Play("big.mkv"));
  State().LogState = false;
  const auto lines = test::ReadLines(dir_ / "data.log");
  const auto logged = [&](std::initializer_list<const char*> parts) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return std::all_of(parts.begin(), parts.end(), [&](const char* p) { return l.find(p) != std::string::npos; });
    });
  };
  EXPECT_TRUE(logged({"Video.Play: cut.mp4: ", "(mov,mp4,", "is not a video format the engine plays"}));
  EXPECT_TRUE(logged({"Video.Play: big.mkv: its pictures of 8192x8192 are larger than a video the engine plays"}));
}

// Two MPEG transport streams joined byte for byte, the second of another picture size:
// every picture is scaled to the size the stream opened with, to the end.
TEST(VideoStream, PicturesThatChangeSizeMidStreamKeepTheFirstSize) {
  test::TempDir dir;
  std::string joined;
  for (const auto& [width, height, colour] : {std::tuple{32, 24, Red}, std::tuple{48, 16, Blue}}) {
    const auto part = dir / "part.ts";
    ASSERT_TRUE(test::EncodeVideo(part.string(), width, height, 10, 5, [&](int) { return colour; }, 0, "mpegts"));
    joined += test::ReadFile(part);
  }
  test::WriteFile(dir / "joined.ts", joined);
  std::string error;
  auto video = platform::VideoStream::Open((dir / "joined.ts").string(), 640, 480, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->Width(), 32);
  EXPECT_EQ(video->Height(), 24);
  std::vector<uint32_t> centres;
  for (int step = 0; step < 100 && !video->Ended(); ++step) {
    if (!video->Advance(step * 0.05)) continue;
    ASSERT_EQ(video->Picture().Width(), 32);
    ASSERT_EQ(video->Picture().Height(), 24);
    centres.push_back(video->Picture().Pixels()[12 * 32 + 16]);
  }
  EXPECT_TRUE(video->Ended());
  ASSERT_FALSE(centres.empty());
  EXPECT_TRUE(Reddish(centres.front()));
  EXPECT_TRUE(Bluish(centres.back())) << "the second part is shown too";
}

// A video larger than it shows is scaled down to that size: the file's own is never held.
TEST(VideoStream, PicturesAreNoLargerThanTheyShow) {
  test::TempDir dir;
  ASSERT_TRUE(test::EncodeVideo((dir / "wide.avi").string(), 64, 16, 10, 2, [](int) { return Red; }));
  std::string error;
  auto video = platform::VideoStream::Open((dir / "wide.avi").string(), 32, 480, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->Width(), 32);
  EXPECT_EQ(video->Height(), 16);
  ASSERT_TRUE(video->Advance(0));
  ASSERT_EQ(video->Picture().Width(), 32);
  EXPECT_TRUE(Reddish(video->Picture().At(16, 8)));
}

TEST(VideoStream, RefusesHostileFiles) {
  test::TempDir dir;
  const std::string cases[] = {"", std::string(64, '\0'), "RIFF\xff\xff\xff\xff" "AVI LIST"};
  for (const std::string& bytes : cases) {
    test::WriteFile(dir / "bad.avi", bytes);
    std::string error;
    EXPECT_FALSE(platform::VideoStream::Open((dir / "bad.avi").string(), 640, 480, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace kwz
