// The music stream, pulled through the mixer: duration, position, seek, pause, stop,
// rate, level and the end, on WAV files and on MP3 and Ogg Vorbis encoded at test time;
// hostile rates and pictures on files made byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "support/EncodeMedia.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/HandMadeMedia.h"
#include "support/PeakResident.h"
#include "support/TestSupport.h"
#include "platform/MusicRate.h"

namespace kwz::platform {
namespace {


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

// Two MP3s joined byte for byte, the second of another channel count, rate or both:
// the decoder's frames change shape in the middle. The second part is converted to the
// first part's shape, so the whole tune plays at the right pitch to its end.
TEST_F(MusicStreamTest, JoinedMp3sOfOtherShapesPlayToTheEnd) {
  struct Part {
    int rate;
    int channels;
    double seconds;
    double hz;
  };
  struct Case {
    const char* what;
    Part first, second;
  };
  const Case cases[] = {
      {"stereo then mono", {Rate, 2, 0.6, 440}, {Rate, 1, 0.6, 660}},
      {"44.1 kHz then 22.05 kHz", {Rate, 1, 0.6, 440}, {22050, 1, 0.6, 660}},
      {"44.1 kHz stereo then 22.05 kHz mono", {Rate, 2, 0.6, 440}, {22050, 1, 0.6, 660}},
      {"22.05 kHz mono then 44.1 kHz stereo", {22050, 1, 0.6, 440}, {Rate, 2, 0.6, 660}},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const Part& p : {c.first, c.second}) {
      const auto part = dir_ / "part.mp3";
      ASSERT_TRUE(test::EncodeTune(part.string(), "libmp3lame", "mp3", p.rate, p.seconds, p.hz, p.channels)) << c.what;
      joined += test::ReadFile(part);
    }
    test::WriteFile(dir_ / "joined.mp3", joined);
    std::string error;
    auto music = MusicStream::Open((dir_ / "joined.mp3").string(), mixer_, error);
    ASSERT_TRUE(music) << c.what << ": " << error;
    music->Run();
    std::vector<float> out;
    for (int i = 0; i < 200 && !music->Ended(); ++i) {
      const auto period = test::Pull(mixer_, 1024);
      out.insert(out.end(), period.begin(), period.end());
    }
    ASSERT_TRUE(music->Ended()) << c.what;
    EXPECT_EQ(music->Error(), "") << c.what;
    // Each part brings an encoder's delay and padding of its own (a few hundredths).
    const double total = c.first.seconds + c.second.seconds;
    EXPECT_NEAR(music->Position(), total, 0.1) << c.what;
    EXPECT_NEAR(test::SoundingFrames(out), total * Rate, 0.1 * Rate) << c.what;
    for (const float v : out) ASSERT_TRUE(std::isfinite(v)) << c.what;
    // A quarter of a second from the middle of each part: each at its own pitch.
    const int64_t window = Rate / 4;
    const auto middle = [&](double at) { return static_cast<int64_t>(at * Rate) - window / 2; };
    EXPECT_NEAR(test::ZeroCrossings(out, middle(c.first.seconds / 2), window), 2 * c.first.hz / 4, 3) << c.what;
    EXPECT_NEAR(test::ZeroCrossings(out, middle(c.first.seconds + c.second.seconds / 2), window), 2 * c.second.hz / 4, 3)
        << c.what;
    music.reset();
  }
}

// Float samples that are not numbers, or infinite, or absurdly large, must not reach the
// output: the mixer's final clamp lets NaN through, and one NaN in the filter of a sound
// card's resampler silences it for good.
TEST_F(MusicStreamTest, NonFiniteFloatSamplesAreSilent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> samples(Rate / 10, 0.25f);
  const std::vector<std::pair<int, float>> hostile = {{100, nan}, {200, inf}, {300, -inf}, {400, -nan}};
  for (const auto& [at, value] : hostile) samples[at] = value;
  samples[500] = 1e30f;
  samples[600] = -1e30f;
  test::WriteFile(dir_ / "float.wav", test::MakeFloatWav(1, Rate, samples));
  std::string error;
  auto music = MusicStream::Open((dir_ / "float.wav").string(), mixer_, error);
  ASSERT_TRUE(music) << error;
  music->Run();
  const auto out = test::Pull(mixer_, Rate / 10);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;
  for (const auto& [at, value] : hostile) {
    EXPECT_EQ(out[2 * at], 0.0f) << at;
    EXPECT_EQ(out[2 * at + 1], 0.0f) << at;
    EXPECT_FLOAT_EQ(out[2 * at + 2], 0.25f) << "the sample after " << at << " plays as it is";
  }
  EXPECT_FLOAT_EQ(out[2 * 500], 1.0f) << "a huge sample is held to full scale";
  EXPECT_FLOAT_EQ(out[2 * 600], -1.0f);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);
}

// Rates no sound device plays are refused: below 1 kHz and above 768 kHz.
TEST_F(MusicStreamTest, RatesNoDevicePlaysAreRefused) {
  for (const int rate : {1, 999, 1000, 768000, 768001}) {
    test::WriteFile(dir_ / "rate.wav", test::MakeWav(1, 16, rate, test::Constant(1, 2000, 0.25f)));
    std::string error;
    const bool plays = rate >= 1000 && rate <= 768000;
    EXPECT_EQ(MusicStream::Open((dir_ / "rate.wav").string(), mixer_, error) != nullptr, plays) << rate << " Hz";
    if (!plays) {
      EXPECT_EQ(error, "unsupported sample rate: " + std::to_string(rate) + " Hz");
    }
  }
}

// A few bytes whose later part says another rate: a part at a rate no device plays, or
// too far from the stream's, ends the stream where it begins; one at the farthest rate
// that plays is converted a piece at a time as it is played. Either costs no more than a
// stream at one rate: converted whole, one frame of the 1 Hz part is 180 million frames
// (gigabytes), and a 1 kHz part of a 655.35 kHz stream 43 million (hundreds of megabytes).
TEST_F(MusicStreamTest, APartAtAnotherRateCostsNoMoreThanOneAtTheStreamsOwn) {
  const auto ogg = dir_ / "part.ogg";
  ASSERT_TRUE(test::EncodeTune(ogg.string(), "libvorbis", "ogg", Rate, 0.5, 440.0));
  const std::string part = test::ReadFile(ogg);
  struct Case {
    const char* what;
    std::string file;
    const char* error;
    double seconds;  // where the stream ends
    double slack;
  };
  const Case cases[] = {
      {"FLAC of 44.1 kHz, then 1 Hz", test::Flac(44100, {{44100}, {1}, {1}}), "unsupported sample rate: 1 Hz",
       4096.0 / 44100, 1e-6},
      {"FLAC of 655.35 kHz, then 1 Hz", test::Flac(655350, {{655350}, {1}}), "unsupported sample rate: 1 Hz",
       4096.0 / 655350, 1e-6},
      {"chained Ogg of 44.1 kHz, then 1 Hz", part + test::WithLastVorbisRate(part, 1), "unsupported sample rate: 1 Hz",
       0.5, 0.06},
      {"FLAC of 655.35 kHz, then 1 kHz", test::Flac(655350, {{655350}, {1000, 65535}}),
       "unsupported sample rate: 1000 Hz in music of 655350 Hz", 4096.0 / 655350, 1e-6},
      {"FLAC of 192 kHz, then 65,535 samples at 8 kHz", test::Flac(192000, {{192000}, {8000, 65535}}), "",
       4096.0 / 192000 + 65535.0 / 8000, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.file.size(), 20000u);
    test::WriteFile(dir_ / "parts.bin", c.file);
    const test::PeakRun run = test::RunMeasuringPeak(int64_t{64} << 20, [&] {
      std::string error;
      auto music = MusicStream::Open((dir_ / "parts.bin").string(), mixer_, error);
      if (!music) return false;
      music->Run();
      std::vector<float> period(2 * 1024);
      int sounding = 0;
      for (int i = 0; i < 4000 && !music->Ended(); ++i) {
        mixer_.Mix(period.data(), 1024);
        sounding += test::SoundingFrames(period);
      }
      return music->Ended() && music->Error() == c.error && std::fabs(music->Position() - c.seconds) <= c.slack &&
             sounding > 0;
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
}

// Pictures hold no music: refused before anything is decoded. A lossless WebP of
// 8192 x 8192 in 30 bytes had its decoder allocate 256 MiB while the streams were probed.
TEST_F(MusicStreamTest, PicturesAreRefusedBeforeAnythingIsDecoded) {
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {{"lossless WebP", test::LosslessWebp(8192, 8192)},
                        {"GIF screen", test::ScreenOnlyGif(8192, 8192)},
                        {"YUV4MPEG2 header", test::ClaimingY4m(8192, 8192)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(dir_ / "picture.bin", c.file);
    const test::PeakRun run = test::RunMeasuringPeak(int64_t{64} << 20, [&] {
      std::string error;
      return MusicStream::Open((dir_ / "picture.bin").string(), mixer_, error) == nullptr && !error.empty();
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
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
