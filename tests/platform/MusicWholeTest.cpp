// Music plays whole: its first sample as FFmpeg's own decode gives it, every part of a
// chained Ogg, a FLAC of one frame, a damaged file up to its end; and a file whose rate
// keeps changing costs the mixer a bounded amount. Files are encoded at test time and
// played as the engine plays them (positioned to 0 at the load and at the play), with
// the mixer pulled directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/MixKernel.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/HandMadeMedia.h"
#include "support/PeakResident.h"
#include "support/TestSupport.h"
#include "platform/MusicRate.h"
#include "platform/MusicCompare.h"

namespace kwz::platform {
namespace {

class MusicWholeTest : public testing::Test {
 protected:
  // Opens as Music.Load does (positioned to 0) and plays as Music.Play does (positioned
  // to the start position, then run).
  std::shared_ptr<MusicStream> LoadAndPlay(const std::string& path, double start = 0) {
    std::string error;
    auto music = MusicStream::Open(path, mixer_, error);
    EXPECT_TRUE(music) << path << ": " << error;
    if (!music) return nullptr;
    EXPECT_TRUE(music->Seek(0));
    EXPECT_TRUE(music->Seek(start));
    music->Run();
    return music;
  }

  // Pulls periods until the music ends (at most `seconds` of them).
  std::vector<float> PullToTheEnd(const MusicStream& music, double seconds) {
    std::vector<float> out;
    for (int i = 0; i < seconds * Rate / Period && !music.Ended(); ++i) {
      const auto period = test::Pull(mixer_, Period);
      out.insert(out.end(), period.begin(), period.end());
    }
    return out;
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  test::TempDir dir_;
  Mixer mixer_{Rate};
};

// The first 50 ms as FFmpeg decodes the same bytes from their start: each codec's
// encoder delay (LAME's 1,105 samples and Opus's 312) is dropped exactly, not
// more. A later start position begins at that very sample (a decoder positioned there
// rounds a little differently, hence a tolerance of a ten-thousandth).
TEST_F(MusicWholeTest, PlayBeginsWithTheFirstSampleOfTheDecode) {
  struct Case {
    const char* what;
    const char* encoder;
    const char* container;
    int rate;
  };
  const Case cases[] = {
      {"MP3 at 8 kHz", "libmp3lame", "mp3", 8000},
      {"MP3 at 22.05 kHz", "libmp3lame", "mp3", 22050},
      {"MP3 at 44.1 kHz", "libmp3lame", "mp3", Rate},
      {"Opus", "libopus", "ogg", 48000},
      {"Ogg Vorbis", "libvorbis", "ogg", Rate},
      {"FLAC", "flac", "flac", Rate},
  };
  constexpr int Window = Rate / 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("tune.bin");
    ASSERT_TRUE(test::EncodeTune(path, c.encoder, c.container, c.rate, 1.0, 441.7));
    const test::DecodedAudio decoded = test::DecodeWhole(path);
    ASSERT_GT(decoded.samples.size(), static_cast<size_t>(c.rate / 2));

    auto music = LoadAndPlay(path);
    ASSERT_TRUE(music);
    const Difference start = Compare(test::Pull(mixer_, Window), AsTheMixerPlays(decoded, 0, Window), 1e-6f);
    EXPECT_EQ(start.frames, 0) << "first differing output frame " << start.first << ", by up to " << start.largest;

    const int64_t later = std::llround(0.5 * c.rate);
    ASSERT_TRUE(music->Seek(0.5));
    EXPECT_DOUBLE_EQ(music->Position(), static_cast<double>(later) / c.rate);
    const Difference after = Compare(test::Pull(mixer_, Window), AsTheMixerPlays(decoded, later, Window), 1e-4f);
    EXPECT_EQ(after.frames, 0) << "first differing output frame " << after.first << ", by up to " << after.largest;
  }
}

// A chained Ogg: files joined end to end, each part with a rate and channels of its
// own. Every part plays, converted to the first part's rate, at its own pitch; a stop
// and a second play play it all again.
TEST_F(MusicWholeTest, EveryPartOfAChainedOggPlays) {
  struct Part {
    int rate;
    int channels;
    double hz;
  };
  struct Case {
    const char* what;
    Part first, second;
  };
  constexpr double PartSeconds = 1.0;
  const Case cases[] = {
      {"22.05 kHz then 48 kHz", {22050, 1, 440}, {48000, 1, 660}},
      {"48 kHz then 22.05 kHz", {48000, 1, 440}, {22050, 1, 660}},
      {"8 kHz mono then 96 kHz stereo", {8000, 1, 440}, {96000, 2, 660}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string chained;
    for (const Part& p : {c.first, c.second}) {
      ASSERT_TRUE(test::EncodeTune(Path("part.ogg"), "libvorbis", "ogg", p.rate, PartSeconds, p.hz, p.channels));
      chained += test::ReadFile(dir_ / "part.ogg");
    }
    test::WriteFile(dir_ / "chained.ogg", chained);
    auto music = LoadAndPlay(Path("chained.ogg"));
    ASSERT_TRUE(music);
    for (int play = 0; play < 2; ++play) {
      SCOPED_TRACE(play == 0 ? "first play" : "after a stop");
      const auto out = PullToTheEnd(*music, 4 * PartSeconds);
      ASSERT_TRUE(music->Ended());
      EXPECT_EQ(music->Error(), "");
      // The first part's encoder pads its last block: that shows as up to 20 ms more.
      EXPECT_NEAR(music->Position(), 2 * PartSeconds, 0.02);
      EXPECT_NEAR(test::SoundingFrames(out), 2 * PartSeconds * Rate, 0.02 * Rate);
      const int64_t window = Rate / 4;
      const auto middle = [&](double at) { return static_cast<int64_t>(at * Rate) - window / 2; };
      EXPECT_NEAR(test::ZeroCrossings(out, middle(PartSeconds / 2), window), 2 * c.first.hz / 4, 3);
      EXPECT_NEAR(test::ZeroCrossings(out, middle(1.5 * PartSeconds), window), 2 * c.second.hz / 4, 3);
      music->Stop();
      EXPECT_DOUBLE_EQ(music->Position(), 0.0);
      music->Run();
    }
  }
}

// A seek into a chained Ogg lands where a decode from the start would be, and the next
// part follows: FFmpeg's own seek would land by another part's granule positions, and its
// reader no longer follows a chain once it has seeked.
TEST_F(MusicWholeTest, ASeekInAChainedOggPlaysOnIntoTheNextPart) {
  constexpr double PartSeconds = 3.0;
  std::string chained;
  for (const double hz : {440.0, 660.0}) {
    ASSERT_TRUE(test::EncodeTune(Path("part.ogg"), "libvorbis", "ogg", 22050, PartSeconds, hz));
    chained += test::ReadFile(dir_ / "part.ogg");
  }
  test::WriteFile(dir_ / "chained.ogg", chained);
  auto music = LoadAndPlay(Path("chained.ogg"), PartSeconds - 0.5);
  ASSERT_TRUE(music);
  EXPECT_DOUBLE_EQ(music->Position(), PartSeconds - 0.5);
  const auto out = test::Pull(mixer_, Rate);
  EXPECT_NEAR(test::ZeroCrossings(out, Rate / 10, Rate / 4), 2 * 440 / 4, 3) << "the first part's end";
  EXPECT_NEAR(test::ZeroCrossings(out, Rate * 7 / 10, Rate / 4), 2 * 660 / 4, 3) << "the second part";
}

// FFmpeg cannot position a FLAC of one packet: such a file (up to 0.1 s in the encoder's
// own blocks, up to 1.48 s in the largest), or one of a few of the largest blocks, loads
// and plays whole, again after a stop, and from a later position.
TEST_F(MusicWholeTest, FlacOfOneFrameOrOfTheLargestBlocksPlays) {
  struct Case {
    const char* what;
    double seconds;
    int blockSize;  // 0: the encoder's own (4,608 at 44.1 kHz)
  };
  const Case cases[] = {{"one frame of 0.1 s", 0.1, 0},
                        {"one frame of 1.4 s, in blocks of 65,535 samples", 1.4, 65535},
                        {"3 s in blocks of 65,535 samples", 3.0, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("tune.flac");
    ASSERT_TRUE(test::EncodeTune(path, "flac", "flac", Rate, c.seconds, 441.7, 1, c.blockSize));
    const test::DecodedAudio decoded = test::DecodeWhole(path);
    const int frames = static_cast<int>(decoded.samples.size());
    ASSERT_EQ(frames, std::lround(c.seconds * Rate));
    auto music = LoadAndPlay(path);
    ASSERT_TRUE(music);
    const auto out = PullToTheEnd(*music, c.seconds + 1);
    EXPECT_TRUE(music->Ended());
    EXPECT_NEAR(music->Position(), c.seconds, 1e-9);
    EXPECT_EQ(Compare(out, AsTheMixerPlays(decoded, 0, frames - 1), 1e-6f).frames, 0);

    music->Stop();
    music->Run();
    EXPECT_EQ(Compare(test::Pull(mixer_, 100), AsTheMixerPlays(decoded, 0, 100), 1e-6f).frames, 0) << "after a stop";

    const int64_t later = frames * 3 / 4;
    ASSERT_TRUE(music->Seek(static_cast<double>(later) / Rate));
    EXPECT_EQ(Compare(test::Pull(mixer_, 100), AsTheMixerPlays(decoded, later, 100), 1e-6f).frames, 0)
        << "from a later position";
  }
}

// An Ogg FLAC, whose frames FFmpeg stamps over each other after its own seek (near the
// end the first lands elsewhere), plays on from a position with the sample a decode from
// the start gives there.
TEST_F(MusicWholeTest, AnOggFlacPlaysOnFromThePositionsSample) {
  ASSERT_TRUE(test::EncodeTune(Path("tune.ogg"), "flac", "ogg", Rate, 30.0, 441.7));
  const test::DecodedAudio decoded = test::DecodeWhole(Path("tune.ogg"));
  auto music = LoadAndPlay(Path("tune.ogg"));
  ASSERT_TRUE(music);
  for (const double at : {29.07, 12.25, 26.5}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(music->Seek(at));
    const int64_t frame = std::llround(at * Rate);
    const Difference d = Compare(test::Pull(mixer_, Rate / 5), AsTheMixerPlays(decoded, frame, Rate / 5), 1e-6f);
    EXPECT_EQ(d.frames, 0) << "first differing output frame " << d.first << ", by up to " << d.largest;
  }
}

// A FLAC of 16-sample frames at two rates by turns. Each turn sets the converter up anew;
// downsampling 650 times made its filter 87 MB and 1.7 s to build, on the audio thread.
// A part that far from the stream's rate ends the stream at once; rates that convert
// cheaply but change at every frame end it once its budget of changes is spent: within
// the first few periods, either way, and at a few megabytes.
TEST_F(MusicWholeTest, AStreamWhoseRateKeepsChangingEndsWithinAFewPeriods) {
  struct Case {
    const char* what;
    uint32_t other;
    const char* error;
  };
  const Case cases[] = {
      {"1,009 Hz and 655,350 Hz", 655350, "unsupported sample rate: 655350 Hz in music of 1009 Hz"},
      {"1,009 Hz and 22,050 Hz", 22050, "the audio format changes too often"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<test::FlacFrame> frames;
    for (int i = 0; i < 2400; ++i) frames.push_back({i % 2 == 0 ? 1009u : c.other, 16, 8000});
    const std::string file = test::Flac(1009, frames);
    ASSERT_LT(file.size(), 40000u);
    test::WriteFile(dir_ / "turns.flac", file);
    const test::PeakRun run = test::RunMeasuringPeak(int64_t{16} << 20, [&] {
      std::string error;
      auto music = MusicStream::Open(Path("turns.flac"), mixer_, error);
      if (!music) return false;
      music->Run();
      int periods = 0;
      for (; periods < 100 && !music->Ended(); ++periods) test::Pull(mixer_, Period);
      // Each turn is 16 samples at 1,009 Hz and one at most at the other rate.
      return music->Ended() && music->Error() == c.error && periods <= 10 && music->Position() < 0.2;
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
}

// A file damaged in its middle plays what can be decoded, to its end, and ends.
TEST_F(MusicWholeTest, AFileDamagedInItsMiddlePlaysWhatItCan) {
  struct Case {
    const char* what;
    const char* encoder;
    const char* container;
  };
  const Case cases[] = {{"MP3", "libmp3lame", "mp3"}, {"Ogg Vorbis", "libvorbis", "ogg"}, {"FLAC", "flac", "flac"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::EncodeTune(Path("tune.bin"), c.encoder, c.container, Rate, 4.0, 441.7));
    std::string bytes = test::ReadFile(dir_ / "tune.bin");
    // A twentieth of the file, from 60 % of the way in, overwritten with noise.
    const size_t from = bytes.size() * 3 / 5;
    for (size_t i = from; i < from + bytes.size() / 20; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    test::WriteFile(dir_ / "damaged.bin", bytes);
    auto music = LoadAndPlay(Path("damaged.bin"));
    ASSERT_TRUE(music);
    const auto out = PullToTheEnd(*music, 8.0);
    EXPECT_TRUE(music->Ended());
    for (const float v : out) ASSERT_TRUE(std::isfinite(v));
    // The damage begins 2.4 s in and takes a frame or a page of sound with it (an Ogg
    // page of this tune holds more than a second).
    EXPECT_GT(music->Position(), 2.7) << "sound after the damage";
    EXPECT_GT(test::SoundingFrames(out), 2.7 * Rate);
  }
}

}  // namespace
}  // namespace kwz::platform
