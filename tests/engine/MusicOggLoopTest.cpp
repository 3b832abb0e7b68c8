// A long Ogg track played from near its end and looped back to that start position by
// the frame's end check: neither the play nor the frame that loops pays for a decode of
// the file from its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <kwz210/Music.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/MixRate.h"
#include "engine/MusicFixture.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/TestSupport.h"
#include "support/ThreadCpu.h"

namespace kwz {
namespace {

// An open and a positioning cost the calling thread about a millisecond (8-25 ms under
// the sanitizers); a decode from the start of these three minutes up to their end cost
// 50-130 ms (210-230 ms under the sanitizers).
constexpr double LoopCpuMs = 12 * test::SanitizerSlowdown;

class MusicOggLoopTest : public MusicFixture {
 protected:
  std::shared_ptr<Music> music_ = detail::MakeService<Music>();
};

TEST_F(MusicOggLoopTest, PlayNearTheEndAndTheLoopBackCostTheFrameLittle) {
  struct Case {
    const char* what;
    const char* encoder;
    int rate;
    int channels;
  };
  const Case cases[] = {{"Opus", "libopus", 8000, 1}, {"Vorbis", "libvorbis", 44100, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir_ / "long.ogg").string();
    ASSERT_TRUE(test::EncodeTune(path, c.encoder, "ogg", c.rate, 180.0, 441.7, c.channels));
    ASSERT_TRUE(music_->Load("long.ogg"));
    const float start = music_->GetLength() - 1.0f;
    bool played = false;
    // Each cost is the least of three: a loaded machine stretches a thread's processor time
    // now and then (ThreadCpu.h).
    EXPECT_LT(test::LeastThreadCpuMillisecondsOf(3, [&] { played = music_->Play(true, start); }), LoopCpuMs)
        << "Play near the end, in milliseconds of the calling thread's processor time";
    ASSERT_TRUE(played);
    EXPECT_NEAR(music_->GetPosition(), start, 1e-3);
    double loopBack = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
      test::Pull(*State().Mixer, Rate * 6 / 5);
      EXPECT_GT(music_->GetPosition(), music_->GetLength());
      loopBack = std::min(loopBack, test::ThreadCpuMillisecondsOf(MusicEndCheck));
      EXPECT_TRUE(music_->IsPlaying());
      EXPECT_NEAR(music_->GetPosition(), start, 1e-3) << "back at the start position";
    }
    EXPECT_LT(loopBack, LoopCpuMs) << "the end check's loop back, in milliseconds of the calling thread's processor time";
    EXPECT_GT(test::SoundingFrames(test::Pull(*State().Mixer, Rate / 10)), Rate / 20) << "and playing";
  }
}

}  // namespace
}  // namespace kwz
