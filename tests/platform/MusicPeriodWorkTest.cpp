// What one mixer period may cost the music: a run of packets that yield no sound is
// read over many periods, each ending in silence, never in one that holds the audio
// thread (and every call waiting on it) for as long as the run takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/EmptyOggPackets.h"
#include "support/EncodeMedia.h"
#include "support/TestSupport.h"
#include "platform/MusicRate.h"

namespace kwz::platform {
namespace {


TEST(MusicPeriodWork, EmptyPacketsAreReadOverManyPeriodsAndAllTheSoundPlays) {
  test::TempDir dir;
  const auto tune = dir / "tune.ogg";
  ASSERT_TRUE(test::EncodeTune(tune.string(), "libvorbis", "ogg", Rate, 4.0, 440.0));
  // 64 pages: 16,320 empty packets in 18 kB.
  constexpr int Pages = 64, EmptyPackets = Pages * 255;
  const std::string file = test::WithEmptyPacketsInTheMiddle(test::ReadFile(tune), Pages);
  ASSERT_FALSE(file.empty());
  test::WriteFile(dir / "empty.ogg", file);
  Mixer mixer(Rate);
  std::string error;
  auto music = MusicStream::Open((dir / "empty.ogg").string(), mixer, error);
  ASSERT_TRUE(music) << error;
  music->Run();
  int sounding = 0;
  int cutShort = 0;  // periods that end in silence before the music's end
  for (int i = 0; i < 10 * Rate / Period && !music->Ended(); ++i) {
    const std::vector<float> out = test::Pull(mixer, Period);
    sounding += test::SoundingFrames(out);
    const bool silentEnd = out[2 * Period - 1] == 0 && out[2 * Period - 2] == 0;
    if (silentEnd && !music->Ended()) ++cutShort;
  }
  EXPECT_TRUE(music->Ended());
  EXPECT_EQ(music->Error(), "");
  // A period reads 128 packets that give no sound and no more: the run is spread over
  // as many periods as that makes, each but the last cut short (127 here; a bound of 129
  // makes 126, one of 127 makes 128).
  constexpr int PacketsPerPeriod = 128;
  EXPECT_EQ(cutShort, EmptyPackets / PacketsPerPeriod) << "the run of empty packets is read 128 packets a period";
  EXPECT_NEAR(sounding, 4.0 * Rate, 0.03 * Rate) << "and every sound around it plays";
  EXPECT_NEAR(music->Position(), music->Duration(), 0.03);
}

}  // namespace
}  // namespace kwz::platform
