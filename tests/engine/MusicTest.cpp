// Music over a device-less mixer: the tests pull the mixed output to move the stream,
// and run the frame's end check themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <kwz210/Clock.h>
#include <kwz210/Music.h>
#include <kwz210/Numbers.h>
#include <kwz210/Scene.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "platform/Mixer.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/ClaimingMedia.h"
#include "support/EncodeMedia.h"
#include "support/HandMadeMedia.h"
#include "support/TestSupport.h"
#include "engine/MixRate.h"

namespace kwz {
namespace {

// Positions land on whole frames of the tune.
constexpr double OneFrame = 1.0 / Rate;

class MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    s.MediaPath = dir_.str();
    s.LogState = true;
    s.Mixer = std::make_shared<platform::Mixer>(Rate);
    s.MusicMute = false;
    init_dm();
    WriteTune("music1.wav", 1.0);
    WriteTune("music2.wav", 1.5);
  }
  void TearDown() override {
    MusicStreamRelease();
    CoreState& s = State();
    s.Mixer.reset();
    s.AutoPlayOn = false;
    s.MusicMute = false;
    s.LogState = false;
    s.MediaPath.clear();
  }

  // A tone of constant level 0.5, so levels can be read from any sample.
  void WriteTune(const std::string& name, double seconds) {
    test::WriteFile(dir_ / name, test::MakeWav(1, 16, Rate, test::Constant(1, int(seconds * Rate), 0.5f)));
  }
  std::vector<float> PullSeconds(double seconds) {
    return test::Pull(*State().Mixer, static_cast<int>(std::lround(seconds * Rate)));
  }
  bool LogHas(const std::string& line) { return test::LogHasLine(dir_ / "data.log", line); }
  // The log's line after the first that ends with `line`; empty when there is none.
  std::string LogLineAfter(const std::string& line) {
    const auto lines = test::ReadLines(dir_ / "data.log");
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(line); });
    return at == lines.end() || at + 1 == lines.end() ? std::string() : at[1];
  }

  test::TempDir dir_;
  std::shared_ptr<Music> music_ = detail::MakeService<Music>();
};

TEST_F(MusicTest, LoadSetsTheLengthAndPlayRuns) {
  ASSERT_TRUE(music_->Load("music2.wav"));
  EXPECT_FLOAT_EQ(music_->GetLength(), 1.4f) << "the duration less a tenth of a second";
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetPosition(), 0.0f, OneFrame);
  ASSERT_TRUE(music_->Play(true, 0.5f));
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetPosition(), 0.5f, OneFrame);
  PullSeconds(0.25);
  EXPECT_NEAR(music_->GetPosition(), 0.75f, OneFrame);
  EXPECT_TRUE(music_->Load((dir_ / "music1.wav").string(), true)) << "a full path";
  EXPECT_FALSE(music_->IsPlaying()) << "a load stops the music";
}

TEST_F(MusicTest, FailedLoadLeavesNothingPlaying) {
  ASSERT_TRUE(music_->Load("music1.wav"));
  ASSERT_TRUE(music_->Play());
  test::WriteFile(dir_ / "bad.mp3", std::string(3000, '\x11'));
  test::WriteFile(dir_ / "one.mp3", "x");
  for (const char* name : {"missing.mp3", "bad.mp3", "one.mp3"}) {
    EXPECT_FALSE(music_->Load(name)) << name;
    EXPECT_FALSE(music_->IsPlaying()) << name;
    MusicEndCheck();  // must not reach for the stream that is gone
  }
  EXPECT_TRUE(LogHas("ERROR: Music.Load()"));
  EXPECT_FALSE(music_->Play());
  EXPECT_TRUE(LogHas("ERROR: Music.Play()"));
  EXPECT_THROW(music_->GetPosition(), Error);
}

// A file of a format off the music list: the log says which it is after the error line.
TEST_F(MusicTest, AFormatOffTheListIsNamedInTheLog) {
  test::WriteFile(dir_ / "tune.m4a", test::Mp4ClaimingSamples(10, false));
  EXPECT_FALSE(music_->Load("tune.m4a"));
  const std::string cause = LogLineAfter("ERROR: Music.Load()");
  EXPECT_NE(cause.find("Music.Load: tune.m4a: QuickTime / MOV (mov,mp4,"), std::string::npos) << cause;
  EXPECT_NE(cause.find("is not a music format the engine plays"), std::string::npos) << cause;
}

// A play whose file is gone since the load (an Ogg is opened again to be positioned): the
// log says why after the error line, as it does for a load.
TEST_F(MusicTest, APlayThatCannotOpenItsFileAgainSaysWhyInTheLog) {
  ASSERT_TRUE(test::EncodeTune((dir_ / "tune.ogg").string(), "libopus", "ogg", 48000, 1.0, 441.7));
  ASSERT_TRUE(music_->Load("tune.ogg"));
  std::filesystem::remove(dir_ / "tune.ogg");
  EXPECT_FALSE(music_->Play(false, 0.5f));
  const std::string cause = LogLineAfter("ERROR: Music.Play()");
  EXPECT_TRUE(cause.ends_with("Music.Play: tune.ogg: cannot open " + (dir_ / "tune.ogg").string() +
                              ": No such file or directory"))
      << cause;
}

TEST_F(MusicTest, EndCheckRestartsALoopingTrackAtItsStart) {
  ASSERT_TRUE(music_->Load("music1.wav"));
  ASSERT_TRUE(music_->Play(true, 0.25f));
  PullSeconds(0.6);
  MusicEndCheck();
  EXPECT_NEAR(music_->GetPosition(), 0.85f, OneFrame) << "not at the end yet";
  PullSeconds(0.05);
  MusicEndCheck();
  EXPECT_NEAR(music_->GetPosition(), 0.25f, OneFrame) << "0.9 s is the length: back to the start position";
  EXPECT_TRUE(music_->IsPlaying());
  PullSeconds(0.1);
  EXPECT_NEAR(music_->GetPosition(), 0.35f, OneFrame);
}

TEST_F(MusicTest, EndCheckStopsATrackThatDoesNotLoop) {
  ASSERT_TRUE(music_->Load("music1.wav"));
  ASSERT_TRUE(music_->Play(false));
  PullSeconds(1.5);
  EXPECT_TRUE(music_->IsPlaying()) << "noticed only by the end check";
  MusicEndCheck();
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.5)), 0);
}

// A cut MP3 still claims the length its header gives: the end check sees the decoder
// run dry instead of waiting for a position it never reaches.
TEST_F(MusicTest, EndCheckNoticesAFileThatEndsBeforeItsLength) {
  ASSERT_TRUE(test::EncodeTune((dir_ / "whole.mp3").string(), "libmp3lame", "mp3", Rate, 2.0, 330.0));
  const std::string whole = test::ReadFile(dir_ / "whole.mp3");
  test::WriteFile(dir_ / "cut.mp3", whole.substr(0, whole.size() / 2));
  ASSERT_TRUE(music_->Load("cut.mp3"));
  EXPECT_NEAR(music_->GetLength(), 1.9f, 0.05) << "the length the header claims";
  ASSERT_TRUE(music_->Play(true, 0.25f));
  PullSeconds(1.5);
  MusicEndCheck();
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetPosition(), 0.25f, 0.03) << "restarted at its start position";
}

// A part at a rate no sound device plays stops the track where it begins, with its
// reason in the log, and the track is not looped: it would only stop there again.
TEST_F(MusicTest, APartAtARateNoDevicePlaysEndsTheTrack) {
  test::WriteFile(dir_ / "drop.flac", test::Flac(Rate, {{Rate}, {1}, {1}}));
  ASSERT_TRUE(music_->Load("drop.flac"));
  ASSERT_TRUE(music_->Play(true));
  PullSeconds(0.5);
  MusicEndCheck();
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetPosition(), 4096.0 / Rate, OneFrame) << "the first part played";
  EXPECT_TRUE(LogHas("ERROR: Music stream: unsupported sample rate: 1 Hz"));
}

TEST_F(MusicTest, AutoPlayStepsThroughThePlaylist) {
  const int32_t last = 2;
  music_->AutoPlay(1, last, "wav");
  EXPECT_TRUE(State().AutoPlayOn);
  EXPECT_EQ(State().PlaylistFile, "music1.wav");
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_FALSE(State().MusicLooping);
  PullSeconds(0.95);
  MusicEndCheck();
  EXPECT_EQ(State().PlaylistFile, "music2.wav");
  EXPECT_EQ(State().PlaylistCurrent, 2);
  EXPECT_FLOAT_EQ(music_->GetLength(), 1.4f);
  EXPECT_NEAR(music_->GetPosition(), 0.0f, OneFrame);
  PullSeconds(1.45);
  MusicEndCheck();
  EXPECT_EQ(State().PlaylistFile, "music1.wav") << "wraps to the first";
  EXPECT_TRUE(music_->IsPlaying());

  music_->StopMusic();
  EXPECT_FALSE(State().AutoPlayOn) << "a stop ends the playlist";
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetPosition(), 0.0f, OneFrame);
}

TEST_F(MusicTest, AutoPlayWithAMissingTrack) {
  music_->AutoPlay(3, 4);
  EXPECT_EQ(State().PlaylistFile, "music3.mp3");
  EXPECT_FALSE(State().AutoPlayOn);
  EXPECT_FALSE(music_->IsPlaying());

  // A later track that is missing stops the playlist when it is reached.
  music_->AutoPlay(2, 3, "wav");
  PullSeconds(1.45);
  MusicEndCheck();
  EXPECT_EQ(State().PlaylistFile, "music3.wav");
  EXPECT_FALSE(State().AutoPlayOn);
  EXPECT_FALSE(music_->IsPlaying());
}

TEST_F(MusicTest, AutoPlaysMp3ByDefaultAndFindsPathsAnyCase) {
  ASSERT_TRUE(test::EncodeTune((dir_ / "music1.mp3").string(), "libmp3lame", "mp3", 44100, 1.0, 330.0));
  const int32_t last = 1;
  music_->AutoPlay(1, last);
  EXPECT_EQ(State().PlaylistFile, "music1.mp3");
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_NEAR(music_->GetLength(), 0.9f, 0.06f);
  EXPECT_GT(test::SoundingFrames(PullSeconds(0.5)), Rate / 3);
  PullSeconds(0.6);
  MusicEndCheck();
  EXPECT_EQ(State().PlaylistCurrent, 1) << "a playlist of one track starts it again";
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_LT(music_->GetPosition(), 0.1f);

  std::filesystem::create_directories(dir_ / "tunes");
  WriteTune("tunes/Theme.wav", 0.5);
  EXPECT_TRUE(music_->Load("TUNES\\theme.WAV"));
  EXPECT_FLOAT_EQ(music_->GetLength(), 0.4f);
}

// The frame checks for the end once a second: 20 ms frames of pulled audio on the
// virtual clock, with no display.
TEST_F(MusicTest, TheFrameNoticesTheEndWithinASecond) {
  auto clock = UseVirtualClock(0);
  clock->SetFrameStep(20);
  State().LastFpsTime = 0;
  // A frame with neither overlay nor cursor: this test has no display to draw them on.
  State().SceneInfo = false;
  State().Cursor.Enabled = false;
  // Frames of 20 ms against a ring of 20 ms: no frame is stretched.
  InitDeltaTable(50);
  State().LastFrameTime = 0;
  State().FrameRateLimit = 0;
  auto scene = detail::MakeService<Scene>();
  ASSERT_TRUE(music_->Load("music1.wav"));
  ASSERT_TRUE(music_->Play(false));
  uint32_t noticed = 0;
  for (int frame = 0; frame < 150 && noticed == 0; ++frame) {
    scene->Render();
    PullSeconds(0.02);
    if (!music_->IsPlaying()) noticed = TickCount();
  }
  EXPECT_GE(noticed, 900u) << "not before the track's length";
  EXPECT_LE(noticed, 2000u) << "at most about a second late";

  ASSERT_TRUE(music_->Play(true, 0.5f));
  const uint32_t start = TickCount();
  float previous = music_->GetPosition();
  int wraps = 0;
  while (TickDiff(TickCount(), start) < 3000) {
    scene->Render();
    const float now = music_->GetPosition();
    if (now < previous) {
      ++wraps;
      EXPECT_NEAR(now, 0.5f, OneFrame) << "a looping track comes back to its start position";
    }
    previous = now;
    PullSeconds(0.02);
  }
  EXPECT_GE(wraps, 2);
  EXPECT_TRUE(music_->IsPlaying()) << "and keeps playing";
  UseClock(std::make_shared<SystemClock>());
}

TEST_F(MusicTest, PauseKeepsThePosition) {
  ASSERT_TRUE(music_->Load("music2.wav"));
  ASSERT_TRUE(music_->Play());
  PullSeconds(0.5);
  music_->Pause();
  EXPECT_TRUE(music_->IsPlaying()) << "a paused track counts as playing";
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.5)), 0);
  EXPECT_NEAR(music_->GetPosition(), 0.5f, OneFrame);
  music_->UnPause();
  PullSeconds(0.25);
  EXPECT_NEAR(music_->GetPosition(), 0.75f, OneFrame);

  // The restore's pause and resume do the same.
  MusicPauseForRestore();
  PullSeconds(0.5);
  EXPECT_NEAR(music_->GetPosition(), 0.75f, OneFrame);
  MusicResumeAfterRestore();
  PullSeconds(0.25);
  EXPECT_NEAR(music_->GetPosition(), 1.0f, OneFrame);

  music_->StopMusic();
  music_->Play(true, 0.125f);
  EXPECT_NEAR(music_->GetPosition(), 0.125f, OneFrame) << "after a stop, play starts at its start position";
}

TEST_F(MusicTest, MuteStartsNothing) {
  ASSERT_TRUE(music_->Load("music1.wav"));
  music_->Mute(true);
  EXPECT_TRUE(music_->Play(true, 0.5f));
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_TRUE(State().MusicLooping);
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.1)), 0);
  music_->Mute(false);
  ASSERT_TRUE(music_->Play());
  music_->Pause();
  music_->Mute(true);
  music_->UnPause();
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.1)), 0) << "no unpause while muted";
}

TEST_F(MusicTest, VolumeBalanceAndTempo) {
  music_->Volume(150);
  EXPECT_FLOAT_EQ(music_->Volume(), 100.0f);
  music_->Pan(0);
  EXPECT_FLOAT_EQ(music_->Pan(), 0.0f);
  music_->Tempo(2.0f);
  ASSERT_TRUE(music_->Load("music2.wav")) << "the stored settings apply to the next load";
  ASSERT_TRUE(music_->Play());
  auto out = PullSeconds(0.25);
  EXPECT_NEAR(out[0], 0.5f, 1e-4);
  EXPECT_NEAR(test::HundredthsDb(out[1], 0.5), -5000, 2) << "balance -5000 leaves the right side 50 dB down";
  EXPECT_NEAR(music_->GetPosition(), 0.5f, 2 * OneFrame) << "twice the speed";

  music_->Volume(-3);
  EXPECT_FLOAT_EQ(music_->Volume(), 0.0f);
  music_->Pan(50);
  out = PullSeconds(0.01);
  EXPECT_NEAR(test::HundredthsDb(out[0], 0.5), -4000, 2) << "0 is -40 dB, still audible";
  EXPECT_NEAR(test::HundredthsDb(out[1], 0.5), -4000, 2);
  music_->Volume(62.5f);
  out = PullSeconds(0.01);
  EXPECT_NEAR(test::HundredthsDb(out[0], 0.5), (62 - 100) * 40, 2) << "62.5 rounds to 62";
  music_->Pan(100);
  out = PullSeconds(0.01);
  EXPECT_NEAR(test::HundredthsDb(out[0], 0.5), (62 - 100) * 40 - 5000, 2);
}

}  // namespace
}  // namespace kwz
