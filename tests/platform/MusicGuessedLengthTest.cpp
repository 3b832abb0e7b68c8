// An MP3 whose length FFmpeg can only guess (VBR with no Xing header): the stream counts
// its length from the frame headers, so the length and the end agree with the sound.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/MusicStream.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/TestSupport.h"
#include "platform/MusicRate.h"
#include "support/VbrMp3.h"

namespace kwz::platform {
namespace {


TEST(MusicGuessedLength, AVbrMp3WithoutXingHeaderPlaysItsLength) {
  struct Case {
    const char* what;
    double seconds;
    double noise;
    bool id3v1;
  };
  // Noise first: the first frame's high bit rate makes the guess far too short.
  const Case cases[] = {{"8 s, noise first", 8.0, 0.5, false}, {"8 s, noise first, ID3v1 at the back", 8.0, 0.5, true},
                        {"3 s of a quiet tone after 1 s of noise", 4.0, 1.0, false}};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "vbr.mp3").string();
    ASSERT_TRUE(test::EncodeVbrMp3WithoutXing(path, c.seconds, c.noise, c.id3v1));
    Mixer mixer(Rate);
    std::string error;
    auto music = MusicStream::Open(path, mixer, error);
    ASSERT_TRUE(music) << error;
    EXPECT_NEAR(music->Duration(), c.seconds, 0.1);
    music->Run();
    int periods = 0;
    int sounding = 0;
    for (; periods < 20 * Rate / Period && !music->Ended(); ++periods) {
      sounding += test::SoundingFrames(test::Pull(mixer, Period));
    }
    EXPECT_TRUE(music->Ended());
    EXPECT_NEAR(music->Position(), music->Duration(), 0.1) << "the end comes where the length says";
    EXPECT_NEAR(sounding, c.seconds * Rate, 0.1 * Rate);
    ASSERT_TRUE(music->Seek(c.seconds - 1.0)) << "a position past the guess";
    EXPECT_NEAR(music->Position(), c.seconds - 1.0, 1e-6);
    sounding = 0;
    for (periods = 0; periods < 20 * Rate / Period && !music->Ended(); ++periods) {
      sounding += test::SoundingFrames(test::Pull(mixer, Period));
    }
    EXPECT_NEAR(sounding, 1.0 * Rate, 0.1 * Rate) << "the last second plays from there";
  }
}

}  // namespace
}  // namespace kwz::platform
