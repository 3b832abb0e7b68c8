// An Ogg's length is the sound it plays, however its parts join and whatever its pages
// claim: a chain with a part of another codec (where FFmpeg's reader stops), a chain with
// parts of one page (whose granule position trims their end), granule positions far past
// what the packets hold. Played from its start, the music ends at its Duration(), and a
// seek near that end lands in the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Mixer.h"
#include "platform/MusicCompare.h"
#include "platform/MusicRate.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/HandMadeOgg.h"
#include "support/TestSupport.h"
#include "support/ThreadCpu.h"

namespace kwz::platform {
namespace {

class MusicOggLength : public testing::Test {
 protected:
  // A part encoded on its own (its own serial number): Opus below a second is one page.
  std::string Part(bool opus, double seconds, double hz) {
    const std::string path = (dir_ / "part.ogg").string();
    EXPECT_TRUE(test::EncodeTune(path, opus ? "libopus" : "libvorbis", "ogg", opus ? 48000 : Rate, seconds, hz));
    return test::ReadFile(path);
  }

  // Opens the file as Music.Load does; null with the test failed when it is refused.
  std::shared_ptr<MusicStream> Load(const std::string& bytes) {
    test::WriteFile(dir_ / "tune.ogg", bytes);
    std::string error;
    auto music = MusicStream::Open(Path(), mixer_, error);
    EXPECT_TRUE(music) << error;
    if (music) {
      EXPECT_TRUE(music->Seek(0));
    }
    return music;
  }

  // Plays from the start until the music ends: the seconds it played.
  double PlayedToTheEnd(MusicStream& music) {
    EXPECT_TRUE(music.Seek(0));
    music.Run();
    for (int i = 0; i < 60 * Rate / Period && !music.Ended(); ++i) test::Pull(mixer_, Period);
    EXPECT_TRUE(music.Ended());
    music.Pause();
    return music.Position();
  }

  std::string Path() const { return (dir_ / "tune.ogg").string(); }

  test::TempDir dir_;
  Mixer mixer_{Rate};
};

TEST_F(MusicOggLength, AChainPlaysItsLengthAndASeekNearItsEndLandsInSound) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, double>> parts;  // Opus, seconds
  };
  const Case cases[] = {
      {"Opus, then a Vorbis part the reader stops at", {{true, 1.0}, {false, 1.0}, {true, 1.0}}},
      {"Vorbis, then an Opus part", {{false, 1.5}, {true, 1.0}}},
      {"a last part of one page", {{true, 1.5}, {true, 0.3}}},
      {"parts of one page first and last", {{true, 0.3}, {true, 1.0}, {true, 0.3}}},
  };
  constexpr int Window = Rate / 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string chained;
    double hz = 440;
    for (const auto& [opus, seconds] : c.parts) {
      chained += Part(opus, seconds, hz);
      hz *= 1.25;
    }
    auto music = Load(chained);
    ASSERT_TRUE(music);
    // What FFmpeg's own tools play of it: up to the part of another codec, every part of
    // one page whole.
    const test::DecodedAudio decoded = test::DecodeWhole(Path());
    const int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    EXPECT_NEAR(music->Duration(), static_cast<double>(frames) / decoded.rate, 1e-9);
    EXPECT_NEAR(PlayedToTheEnd(*music), music->Duration(), 1e-9) << "seconds played from the start to the end";

    const int64_t at = std::llround((music->Duration() - 0.15) * decoded.rate);
    ASSERT_TRUE(music->Seek(static_cast<double>(at) / decoded.rate));
    EXPECT_DOUBLE_EQ(music->Position(), static_cast<double>(at) / decoded.rate);
    music->Run();
    const std::vector<float> out = test::Pull(mixer_, Window);
    EXPECT_GT(test::SoundingFrames(out), Window * 9 / 10) << "a seek near the end lands in sound";
    // A seek into a chain of Opus decodes from the start of the part that holds the target,
    // afresh where a decode from the file's start goes on from the part before: in a part
    // of 0.3 s they differ by up to 0.007, where a frame off is 0.03.
    const Difference d = Compare(out, AsTheMixerPlays(decoded, at, Window), 0.01f);
    EXPECT_EQ(d.frames, 0) << "first differing output frame " << d.first << ", by up to " << d.largest;
  }
}

// A play from the end, or from past it (clamped to the end), plays nothing, and costs the
// calling thread nothing of the file: a chain whose reader stops at a part of another codec
// is decoded from its start up to a seek's target, and a loop back to a start position past
// the end decoded its first part whole at every turn (9-10 ms each for 40 s of Vorbis;
// the seek costs some microseconds now).
TEST_F(MusicOggLength, APlayFromItsEndDecodesNothing) {
  auto music = Load(Part(false, 40, 440) + Part(true, 1, 550));
  ASSERT_TRUE(music);
  ASSERT_NEAR(music->Duration(), 40, 0.1) << "the Vorbis part alone plays";
  for (const double from : {music->Duration(), music->Duration() + 60}) {
    bool seeked = false;
    const double cpu = test::LeastThreadCpuMillisecondsOf(3, [&] { seeked = music->Seek(from); });
    ASSERT_TRUE(seeked);
    EXPECT_LT(cpu, 1 * test::SanitizerSlowdown) << "milliseconds of the calling thread's processor time";
    EXPECT_TRUE(music->Ended());
    EXPECT_DOUBLE_EQ(music->Position(), music->Duration());
    music->Run();
    EXPECT_EQ(test::SoundingFrames(test::Pull(mixer_, Period)), 0);
    music->Pause();
  }
  // And from the start again, the whole of it.
  EXPECT_NEAR(PlayedToTheEnd(*music), music->Duration(), 1e-9);
}

// Granule positions that claim far more than the packets hold, up to the largest FFmpeg's
// reader takes for Opus (2^62; it ends the stream at a page that claims more) and past it:
// the length is what plays, never negative, never more. Vorbis is held to what its packets
// can give at most (half a long block each), within a few hundredths of what they do give.
TEST_F(MusicOggLength, GranulePositionsPastThePacketsClaimNoMoreThanTheSound) {
  constexpr int64_t Huge = 0x6000000000000000;
  struct Case {
    const char* what;
    std::vector<std::pair<bool, double>> parts;  // Opus, seconds
    int64_t lastGranule;                         // of each part's last page
    double slack;                                // of the length over what plays, a share
  };
  const Case cases[] = {
      {"two Opus parts", {{true, 1.0}, {true, 1.0}}, Huge, 0},
      {"one Opus stream", {{true, 1.0}}, Huge, 0},
      {"one Opus stream at the largest its reader takes", {{true, 1.0}}, int64_t{1} << 62, 0},
      {"one Vorbis stream", {{false, 1.0}}, Huge, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file;
    for (const auto& [opus, seconds] : c.parts) {
      std::string part = Part(opus, seconds, 440);
      test::SetOggGranule(part, part.rfind("OggS"), c.lastGranule);
      file += part;
    }
    auto music = Load(file);
    ASSERT_TRUE(music);
    const double length = music->Duration();
    const double played = PlayedToTheEnd(*music);
    EXPECT_GT(played, 0.1);
    EXPECT_TRUE(std::isfinite(length));
    EXPECT_GE(length, played - 1e-9);
    EXPECT_LE(length, played * (1 + c.slack) + 1e-9);
  }
}

}  // namespace
}  // namespace kwz::platform
