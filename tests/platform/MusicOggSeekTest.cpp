// A seek in a long Ogg file costs the calling thread an open of the file and FFmpeg's
// positioning, not a decode from the start up to the target, and the music goes on from
// the very sample a decode from the start gives there: as Music.Play places a track near
// its end, and as the frame's end check loops a track back to its start position once it
// has played to its end (its reader has then read every page, the last one too).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Mixer.h"
#include "platform/MusicCompare.h"
#include "platform/MusicRate.h"
#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/TestSupport.h"
#include "support/ThreadCpu.h"

namespace kwz::platform {
namespace {

// What one seek may cost the calling thread: an open and a positioning take about a
// millisecond (8-25 ms under the sanitizers); decoding from the start up to these
// targets took 70-170 ms (120-350 ms under the sanitizers).
constexpr double OggSeekCpuMs = 12 * test::SanitizerSlowdown;

TEST(MusicOggSeek, ASeekInALongOggCostsLittleAndLandsOnTheSample) {
  struct File {
    const char* what;
    const char* encoder;
    int rate;  // what is encoded; Opus decodes at 48 kHz whatever it was made from
    int channels;
  };
  const File files[] = {{"Opus", "libopus", 8000, 1}, {"Vorbis", "libvorbis", Rate, 2}};
  struct Step {
    const char* what;
    double beforeTheEnd;   // seconds
    bool fromTheEnd;       // the music has played to its end first
  };
  const Step steps[] = {
      {"Play near the end", 3.3, false},
      {"a loop back to a start position near the end", 1.7, true},
      {"a loop back to a start position 20 s before the end", 20.1, true},
  };
  constexpr double Seconds = 180;
  constexpr int Window = Rate / 5;
  test::TempDir dir;
  for (const File& f : files) {
    SCOPED_TRACE(f.what);
    const std::string path = (dir / "long.ogg").string();
    ASSERT_TRUE(test::EncodeTune(path, f.encoder, "ogg", f.rate, Seconds, 441.7, f.channels));
    const test::DecodedAudio decoded = test::DecodeWhole(path);
    const int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    ASSERT_GT(frames, (Seconds - 1) * decoded.rate);
    Mixer mixer(Rate);
    std::string error;
    auto music = MusicStream::Open(path, mixer, error);
    ASSERT_TRUE(music) << error;
    ASSERT_TRUE(music->Seek(0));
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      if (s.fromTheEnd) {
        for (int i = 0; i < 10 * Rate / Period && !music->Ended(); ++i) test::Pull(mixer, Period);
        ASSERT_TRUE(music->Ended());
      }
      const int64_t at = frames - std::llround(s.beforeTheEnd * decoded.rate);
      bool seeked = false;
      // The same seek three times over: each opens the file afresh.
      const double cpu = test::LeastThreadCpuMillisecondsOf(
          3, [&] { seeked = music->Seek(static_cast<double>(at) / decoded.rate); });
      ASSERT_TRUE(seeked);
      EXPECT_LT(cpu, OggSeekCpuMs) << "milliseconds of the calling thread's processor time";
      EXPECT_DOUBLE_EQ(music->Position(), static_cast<double>(at) / decoded.rate);
      music->Run();
      const Difference d = Compare(test::Pull(mixer, Window), AsTheMixerPlays(decoded, at, Window), 1e-4f);
      EXPECT_EQ(d.frames, 0) << "first differing output frame " << d.first << ", by up to " << d.largest;
    }
  }
}

}  // namespace
}  // namespace kwz::platform
