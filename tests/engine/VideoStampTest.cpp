// Where a video's pictures show when its time stamps are not a plain count: a clock that
// jumps, files joined end to end whose stamps start again, and B-pictures in an MPEG-1
// program stream, which is opened without probing. Played on a virtual clock that plays
// the mixer out as it moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/Clock.h>
#include <kwz210/KeyCodes.h>
#include <kwz210/Video.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/Image.h"
#include "platform/Mixer.h"
#include "support/EncodeMedia.h"
#include "support/EncodeSoundVideo.h"
#include "support/MpegMedia.h"
#include "support/RecordingNull.h"
#include "support/TestSupport.h"
#include "engine/MixRate.h"
#include "VideoFixture.h"

namespace kwz {
namespace {

constexpr int StampFps = 25;
constexpr double StampFrame = 1.0 / StampFps;

// Picture i of a cut scene: flat grey, a small white box at 40 + 4 i across.
void PaintMovingBox(int i, AVFrame& frame) {
  test::FillYuv(frame, 0, 0, frame.width, frame.height, {128, 128, 128});
  test::FillYuv(frame, 40 + 4 * i, 100, 8, 8, {235, 128, 128});
}

// The number of the picture an image of PaintMovingBox shows; -1 without a box.
int BoxNumber(const platform::Image& image) {
  if (image.Height() <= 104) return -1;
  for (int32_t x = 0; x < image.Width(); ++x) {
    if (((image.At(x, 104) >> 8) & 0xFF) > 200) return (x - 40 + 2) / 4;
  }
  return -1;
}

class VideoStampTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    State().Mixer = mixer_;
    display_->onPresent = [this] {
      shownAt_.push_back(TickCount() / 1000.0);
      const auto* shown = display_->quads.empty() ? nullptr
                                                  : dynamic_cast<const test::MemoryTexture*>(display_->quads.back().Texture);
      boxes_.push_back(shown != nullptr ? BoxNumber(shown->Pixels()) : -1);
    };
  }

  // Plays a file from a fresh clock, skippable. So that a video that would hold the screen
  // fails rather than hangs, Escape is pressed once the clock reaches giveUpMs.
  bool Play(const std::string& name, uint32_t giveUpMs = 30000, int32_t width = 320, int32_t height = 240,
            int32_t scale = 100) {
    clock_ = std::make_shared<MixingClock>(*mixer_, Rate);
    clock_->onPass = [giveUpMs](uint32_t now) {
      // One poll falls inside a press of 125 ms: the key is seen, and let go before the
      // player waits for it to be.
      State().KeyboardState[keys::Escape] = now >= giveUpMs && now < giveUpMs + 125 ? 128 : 0;
    };
    UseClock(clock_);
    display_->pictures.clear();
    shownAt_.clear();
    boxes_.clear();
    return video_->Play(name, false, true, width, height, scale);
  }

  // Every picture of `count` was shown once, each its own time after the first, within a
  // picture's time (the player looks every 10 ms).
  void ExpectEachAtItsTime(size_t count) {
    ASSERT_EQ(shownAt_.size(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_NEAR(shownAt_[i] - shownAt_[0], static_cast<double>(i) * StampFrame, StampFrame) << "picture " << i;
    }
  }

  std::shared_ptr<platform::Mixer> mixer_ = std::make_shared<platform::Mixer>(Rate);
  std::shared_ptr<MixingClock> clock_;
  std::vector<double> shownAt_;
  std::vector<int> boxes_;  // what BoxNumber reads in each picture shown
  std::shared_ptr<Video> video_ = detail::MakeService<Video>();
};

// Four seconds of pictures and sound whose stamps, every stream's, jump by more than the
// streams' start gap one second in. The jump is damage: the clock goes on from it (the
// sound's stamps, which vouch for the pictures' while it plays, jump with them), each
// picture shows at its place in the data and the sound is heard whole, and the video ends
// with its data; so it does with pictures alone. A jump forward held Play for the jump (34 s for 30 s, 3 h for 3 h; 2^40
// ms would be 34.8 years); an MPEG program stream's jump back is read as one forward (its
// 33-bit clock wraps) and held it 23.5 h.
TEST_F(VideoStampTest, AStampThatJumpsHoldsNothing) {
  constexpr double Seconds = 4;
  constexpr int Pictures = static_cast<int>(Seconds * StampFps);
  const double wrap = static_cast<double>(int64_t{1} << 33) / 90000;
  struct Case {
    const char* what;
    bool mpeg;              // an MPEG-1 program stream, else Matroska
    double start, jump;     // the stamps as written
    int64_t movedBackMs;    // then Matroska clusters after the jump moved back this much
    bool silent = false;    // Matroska pictures alone
  };
  const Case cases[] = {
      {"Matroska, 30 s forward", false, 0, 30, 0},
      {"Matroska, 2^40 ms forward", false, 0, static_cast<double>(int64_t{1} << 40) / 1000, 0},
      {"Matroska, 30 s back", false, 40, 100, 130000},
      {"Matroska without sound, 30 s forward", false, 0, 30, 0, true},
      {"Matroska without sound, 2^40 ms forward", false, 0, static_cast<double>(int64_t{1} << 40) / 1000, 0, true},
      {"MPEG program stream, 3 h forward", true, 0, 3 * 3600, 0},
      {"MPEG program stream, 3 h back", true, 0, wrap - 3 * 3600, 0},
  };
  const auto colour = [](int i) { return i < Pictures / 2 ? Red : Blue; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir_ / (c.mpeg ? "jump.mpg" : "jump.mkv");
    if (c.mpeg) {
      // Pictures of noise under a band of colour, each larger than a packet of the stream,
      // so that each carries its own stamp (the reader counts on from the last one).
      test::MpegLayout layout;
      layout.width = 160;
      layout.height = 120;
      layout.frames = Pictures;
      layout.bitRate = 1000000;
      layout.jumpAt = 1;
      layout.jump = c.jump;
      ASSERT_TRUE(test::EncodeMpeg(path.string(), layout, [&](int i, AVFrame& frame) {
        test::FillYuv(frame, 0, 0, frame.width, 16, test::ToYuv(colour(i)));
        uint32_t noise = static_cast<uint32_t>(i + 1) * 2654435761u;
        for (int y = 16; y < frame.height; ++y) {
          for (int x = 0; x < frame.width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            frame.data[0][y * frame.linesize[0] + x] = static_cast<uint8_t>(16 + (noise >> 24) % 220);
          }
        }
      }));
    } else {
      test::SoundVideoLayout layout;
      layout.fps = StampFps;
      layout.pictureStart = layout.soundStart = c.start;
      layout.pictureSeconds = Seconds;
      layout.soundSeconds = c.silent ? 0 : Seconds;
      layout.jumpAt = c.start + 1;
      layout.jump = c.jump;
      ASSERT_TRUE(test::EncodeSoundVideo(path.string(), layout, colour));
      if (c.movedBackMs != 0) {
        const std::string moved = test::WithMatroskaClustersMoved(
            test::ReadFile(path), std::llround((c.start + 1 + c.jump) * 1000), -c.movedBackMs);
        ASSERT_FALSE(moved.empty());
        test::WriteFile(path, moved);
      }
    }

    EXPECT_TRUE(Play(path.filename().string()));
    const double took = TickCount() / 1000.0;
    EXPECT_GE(took, Seconds);
    EXPECT_LE(took, Seconds + 2 * 0.125) << "the video ends with its data";
    ExpectEachAtItsTime(Pictures);
    if (!display_->pictures.empty()) {
      EXPECT_TRUE(Bluish(display_->pictures.back()));
    }
    if (!c.silent) {
      EXPECT_LT(clock_->firstHeard, 0.1);
      EXPECT_GT(clock_->lastHeard, Seconds - 0.1) << "the sound is heard whole";
    }
  }
}

// A title card held on purpose: a second of pictures, the one at 1 s held until 12 s, then
// a second more. While the video's sound plays, its stamps counting as it plays, it
// vouches for the picture after the card, which shows at its own time, in step with its
// sound (the clock plays the mixer out as it moves). Without a sound, or once the sound
// has ended, the jump is damage: that picture shows at once, one picture's time after the
// card, and the rest follow it. The rule that takes a jump of more than 10 s for damage
// held nothing but took the card for damage too, and ran the rest 11 s ahead of its sound.
TEST_F(VideoStampTest, AHeldPictureWaitsForItsTimeWhileItsSoundPlays) {
  constexpr double CardAt = 1, CardUntil = 12, Seconds = 13;
  constexpr int Before = static_cast<int>(CardAt * StampFps) + 1;  // the card's the last of them
  constexpr int After = static_cast<int>((Seconds - CardUntil) * StampFps);
  struct Case {
    const char* what;
    const char* soundEncoder;
    double soundSeconds;  // 0: none
    double resumesAt;     // when the picture after the card shows
  };
  const Case cases[] = {
      {"Vorbis throughout", "libvorbis", Seconds, CardUntil},
      {"MP2 throughout", "mp2", Seconds, CardUntil},
      {"no sound", "mp2", 0, CardAt + StampFrame},
      {"a sound that ends during the hold", "mp2", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SoundVideoLayout layout;
    layout.soundEncoder = c.soundEncoder;
    layout.fps = StampFps;
    layout.pictureSeconds = Seconds;
    layout.soundSeconds = c.soundSeconds;
    layout.holdFrom = CardAt;
    layout.holdUntil = CardUntil;
    ASSERT_TRUE(test::EncodeSoundVideo((dir_ / "card.mkv").string(), layout,
                                       [&](int i) { return i < Before - 1 || i >= CardUntil * StampFps ? Red : Blue; }));
    EXPECT_TRUE(Play("card.mkv"));
    const double ends = c.resumesAt + (After - 1) * StampFrame;
    EXPECT_NEAR(TickCount() / 1000.0, std::max(ends, c.soundSeconds), 0.25) << "the video ends with its data";
    ASSERT_EQ(shownAt_.size(), static_cast<size_t>(Before + After));
    for (int i = 0; i < Before + After; ++i) {
      const double due = i < Before ? i * StampFrame : c.resumesAt + (i - Before) * StampFrame;
      EXPECT_NEAR(shownAt_[static_cast<size_t>(i)] - shownAt_[0], due, StampFrame) << "picture " << i;
    }
    EXPECT_TRUE(Bluish(display_->pictures[Before - 1])) << "the card";
    EXPECT_TRUE(Reddish(display_->pictures[Before])) << "the picture after it";
    if (c.soundSeconds > 0) {
      EXPECT_GT(clock_->lastHeard, c.soundSeconds - 0.1) << "the sound is heard whole";
    }
  }
}

// Two MPEG-1 program streams joined byte for byte, the second's stamps starting again (a
// step back of less than the start gap): both play whole, the sound of both heard.
TEST_F(VideoStampTest, JoinedProgramStreamsPlayBothWhole) {
  constexpr int Pictures = 4 * StampFps;
  std::string joined;
  for (const uint32_t colour : {Red, Blue}) {
    test::MpegLayout layout;
    layout.frames = Pictures;
    ASSERT_TRUE(test::EncodeMpeg((dir_ / "part.mpg").string(), layout, [&](int) { return colour; }));
    joined += test::ReadFile(dir_ / "part.mpg");
  }
  test::WriteFile(dir_ / "joined.mpg", joined);
  EXPECT_TRUE(Play("joined.mpg"));
  const double took = TickCount() / 1000.0;
  EXPECT_GE(took, 8.0);
  EXPECT_LE(took, 8.0 + 4 * 0.125);
  ASSERT_EQ(display_->pictures.size(), size_t{2 * Pictures});
  EXPECT_TRUE(Reddish(display_->pictures.front()));
  EXPECT_TRUE(Bluish(display_->pictures[Pictures]));
  EXPECT_GT(clock_->lastHeard, 7.9) << "both sounds are heard";
}

// The classic cut scene: MPEG-1 at 320x240 and 25 pictures a second, two B-pictures
// between the others and a key picture every 15, flat pictures so small that a packet of
// the program stream carries several. Every picture shows once, in order, at its time.
// The program stream reader gave the second key picture, whose headers straddle two
// packets, the stamp of the B-picture after it, and every picture after it came two
// pictures' time early (the first two after it never showed).
TEST_F(VideoStampTest, AnMpeg1CutScenesPicturesShowAtTheirTimes) {
  constexpr int Pictures = 50;
  test::MpegLayout layout;
  layout.width = 320;
  layout.height = 240;
  layout.frames = Pictures;
  layout.gop = 15;
  ASSERT_TRUE(test::EncodeMpeg((dir_ / "cut.mpg").string(), layout, PaintMovingBox));
  EXPECT_TRUE(Play("cut.mpg", 30000, 320, 240, 50));
  std::vector<int> expected(Pictures);
  for (int i = 0; i < Pictures; ++i) expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(boxes_, expected);
  ExpectEachAtItsTime(Pictures);
  if (!shownAt_.empty()) {
    EXPECT_LT(shownAt_.front(), 0.1);
  }
}

}  // namespace
}  // namespace kwz
