// The music stream, pulled through the mixer: duration, position, seek, pause, stop,
// rate, level and the end, on WAV files and on MP3 and Ogg Vorbis encoded at test time.
#include <gtest/gtest.h>

#include <cmath>

#include "support/EncodeMedia.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

constexpr int Rate = 44100;

// The value of frame f of the saw tune: a 1000-frame saw, never silent, so a position
// shows in a sample.
float Saw(int64_t f) { return (static_cast<float>(f % 1000) - 499.5f) / 1000.0f; }

class MusicStreamTest : public testing::Test {
 protected:
  std::shared_ptr<MusicStream> OpenSaw(double seconds, int channels = 1) {
    std::vector<float> samples;
    const int frames = static_cast<int>(std::lround(seconds * Rate));
    for (int f = 0; f < frames; ++f) {
      for (int c = 0; c < channels; ++c) samples.push_back(c == 0 ? Saw(f) : -Saw(f));
    }
    const auto path = dir_ / "saw.wav";
    test::WriteFile(path, test::MakeWav(channels, 16, Rate, samples));
    std::string error;
    auto music = MusicStream::Open(path.string(), mixer_, error);
    EXPECT_TRUE(music) << error;
    return music;
  }

  std::vector<float> PullSeconds(double seconds) {
    return test::Pull(mixer_, static_cast<int>(std::lround(seconds * Rate)));
  }

  test::TempDir dir_;
  Mixer mixer_{Rate};
};

TEST_F(MusicStreamTest, PositionFollowsWhatWasMixed) {
  auto music = OpenSaw(2.0);
  ASSERT_TRUE(music);
  EXPECT_DOUBLE_EQ(music->Duration(), 2.0);
  EXPECT_DOUBLE_EQ(music->Position(), 0.0);
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.5)), 0) << "a stream that is not run is silent";
  EXPECT_DOUBLE_EQ(music->Position(), 0.0);

  music->Run();
  auto out = PullSeconds(1.0);
  EXPECT_NEAR(music->Position(), 1.0, 1e-9);
  for (int f : {0, 1, 777, 44099}) EXPECT_NEAR(out[2 * f], Saw(f), 1e-4) << f;
  EXPECT_EQ(out[1], out[0]) << "a mono stream sounds on both sides";

  music->Pause();
  EXPECT_FALSE(music->Running());
  EXPECT_EQ(test::SoundingFrames(PullSeconds(0.3)), 0);
  EXPECT_NEAR(music->Position(), 1.0, 1e-9);
  music->Run();
  out = test::Pull(mixer_, 1);
  EXPECT_NEAR(out[0], Saw(Rate), 1e-4) << "resumes where it paused";
}

TEST_F(MusicStreamTest, SeekLandsOnTheExactFrame) {
  auto music = OpenSaw(3.0);
  ASSERT_TRUE(music);
  music->Run();
  for (const double to : {1.5, 0.25, 2.75, 0.0, 1.0 / 3}) {
    ASSERT_TRUE(music->Seek(to));
    EXPECT_NEAR(music->Position(), std::llround(to * Rate) / double(Rate), 1e-9);
    const auto out = test::Pull(mixer_, 3);
    EXPECT_NEAR(out[0], Saw(std::llround(to * Rate)), 1e-4) << to;
    EXPECT_NEAR(out[4], Saw(std::llround(to * Rate) + 2), 1e-4) << to;
  }
  ASSERT_TRUE(music->Seek(99.0));
  EXPECT_DOUBLE_EQ(music->Position(), 3.0) << "held to the duration";
  ASSERT_TRUE(music->Seek(-5.0));
  EXPECT_DOUBLE_EQ(music->Position(), 0.0);
}

TEST_F(MusicStreamTest, EndsAtTheDurationAndStopRewinds) {
  auto music = OpenSaw(0.5, 2);
  ASSERT_TRUE(music);
  music->Run();
  auto out = PullSeconds(0.75);
  EXPECT_EQ(test::SoundingFrames(out), Rate / 2) << "every frame, the last one too";
  EXPECT_NEAR(out[3], -Saw(1), 1e-4) << "the right channel of a stereo stream";
  EXPECT_TRUE(music->Ended());
  EXPECT_DOUBLE_EQ(music->Position(), 0.5);
  music->Stop();
  EXPECT_FALSE(music->Running());
  EXPECT_FALSE(music->Ended());
  EXPECT_DOUBLE_EQ(music->Position(), 0.0);
  music->Run();
  PullSeconds(0.1);
  EXPECT_NEAR(music->Position(), 0.1, 1e-9) << "plays again after a stop";
}

TEST_F(MusicStreamTest, RateChangesSpeed) {
  auto music = OpenSaw(3.0);
  ASSERT_TRUE(music);
  music->Run();
  music->SetRate(2.0);
  PullSeconds(0.5);
  EXPECT_NEAR(music->Position(), 1.0, 1e-6);
  music->SetRate(0.5);
  PullSeconds(1.0);
  EXPECT_NEAR(music->Position(), 1.5, 1e-6);
  music->SetRate(0.0);
  music->SetRate(-1.0);
  EXPECT_DOUBLE_EQ(music->Rate(), 0.5) << "non-positive rates are refused";
}

TEST_F(MusicStreamTest, VolumeAndBalance) {
  auto music = OpenSaw(1.0);
  ASSERT_TRUE(music);
  music->Run();
  music->SetVolume(-4000);
  music->SetBalance(-5000);
  const auto out = test::Pull(mixer_, 2);
  EXPECT_NEAR(test::HundredthsDb(std::fabs(out[0]), 0.5), -4000, 2);
  EXPECT_NEAR(test::HundredthsDb(std::fabs(out[1]), 0.5), -9000, 2);
}

TEST_F(MusicStreamTest, ReleasingTheStreamLeavesTheMixer) {
  auto music = OpenSaw(1.0);
  ASSERT_TRUE(music);
  music->Run();
  EXPECT_GT(test::SoundingFrames(test::Pull(mixer_, 10)), 0);
  music.reset();
  EXPECT_EQ(test::SoundingFrames(test::Pull(mixer_, 10)), 0);
}

TEST_F(MusicStreamTest, RefusesFilesWithoutAudio) {
  const std::string good = test::MakeWav(1, 16, Rate, test::Constant(1, 1000, 0.1f));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"garbage", std::string(4096, '\x5A')},
                        {"cut header", good.substr(0, 20)},
                        {"text", "this is not music at all, just words\n"}};
  for (const Case& c : cases) {
    test::WriteFile(dir_ / "bad.mp3", c.bytes);
    std::string error;
    EXPECT_FALSE(MusicStream::Open((dir_ / "bad.mp3").string(), mixer_, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(MusicStream::Open((dir_ / "missing.ogg").string(), mixer_, error));
}

TEST_F(MusicStreamTest, DecodesCompressedFormats) {
  struct Case {
    const char* encoder;
    const char* container;
    const char* file;
  };
  for (const Case c : {Case{"libmp3lame", "mp3", "tune.mp3"}, Case{"libvorbis", "ogg", "tune.ogg"}}) {
    const std::string path = (dir_ / c.file).string();
    if (!test::EncodeTune(path, c.encoder, c.container, Rate, 2.0, 440.0)) {
      ADD_FAILURE() << "cannot encode " << c.file;
      continue;
    }
    std::string error;
    auto music = MusicStream::Open(path, mixer_, error);
    ASSERT_TRUE(music) << c.file << ": " << error;
    EXPECT_NEAR(music->Duration(), 2.0, 0.06) << c.file;
    music->Run();
    auto out = PullSeconds(1.0);
    double energy = 0;
    for (float v : out) energy += v * v;
    EXPECT_NEAR(std::sqrt(energy / out.size()), 0.5 / std::sqrt(2.0), 0.05) << c.file << ": the tone is heard";
    EXPECT_NEAR(music->Position(), 1.0, 1e-6) << c.file;
    ASSERT_TRUE(music->Seek(0.5));
    PullSeconds(0.1);
    EXPECT_NEAR(music->Position(), 0.6, 0.03) << c.file;
    PullSeconds(2.0);
    EXPECT_TRUE(music->Ended()) << c.file;
    EXPECT_NEAR(music->Position(), music->Duration(), 0.06) << c.file;
    music.reset();
  }
}

// LAME puts about 1100 samples of delay before the tune and pads its last frame; the
// length is that of the audio that plays, so the end comes when the tune ends.
TEST_F(MusicStreamTest, Mp3LengthLeavesOutTheEncodersDelayAndPadding) {
  const std::string path = (dir_ / "gapless.mp3").string();
  ASSERT_TRUE(test::EncodeTune(path, "libmp3lame", "mp3", Rate, 1.5, 440.0));
  std::string error;
  auto music = MusicStream::Open(path, mixer_, error);
  ASSERT_TRUE(music) << error;
  EXPECT_NEAR(music->Duration(), 1.5, 0.001);
  EXPECT_NEAR(music->Position(), 0.0, 1e-9);  // probing the end left the stream at its start
  music->Run();
  PullSeconds(1.6);
  EXPECT_TRUE(music->Ended());
  EXPECT_NEAR(music->Position(), music->Duration(), 0.001);
  // Seeking is clamped to what plays.
  ASSERT_TRUE(music->Seek(10));
  EXPECT_NEAR(music->Position(), music->Duration(), 0.001);
}

}  // namespace
}  // namespace kwz::platform

namespace kwz::platform {
namespace {

// The device's thread decodes and mixes while this thread seeks, pauses and reads.
TEST(MusicStreamDevice, EngineThreadCallsWhileTheDeviceDecodes) {
  test::TempDir dir;
  test::WriteFile(dir / "tune.wav", test::MakeWav(2, 16, 22050, test::Sine(22050, 2.0, 300, 0.3f)));
  Mixer mixer;
  std::string error;
  ASSERT_TRUE(mixer.OpenDevice(error)) << error;
  auto music = MusicStream::Open((dir / "tune.wav").string(), mixer, error);
  ASSERT_TRUE(music) << error;
  music->Run();
  for (int i = 0; i < 5000; ++i) {
    switch (i % 4) {
      case 0: music->Seek((i % 37) / 20.0); break;
      case 1: music->SetRate(0.5 + (i % 7) * 0.25); break;
      case 2: i % 8 == 2 ? music->Pause() : music->Run(); break;
      default: EXPECT_GE(music->Position(), 0.0);
    }
  }
  music->Stop();
  EXPECT_DOUBLE_EQ(music->Position(), 0.0);
}

}  // namespace
}  // namespace kwz::platform
