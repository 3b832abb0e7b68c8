// The generated sounds and tunes read back through the engine's own WAV reader and music
// stream, as the game will play them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Media.h"
#include "platform/Mixer.h"
#include "platform/MusicStream.h"
#include "platform/WavFile.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

// Both ASSERTs in this file's tests leave the whole test at the first bad file, so the names after
// it are not tried. The EXPECTs report and go on.
TEST(MediaPlayback, EngineReadsEveryEffect) {
  TempDir dir;
  media::WriteSounds(dir.path());
  for (const char* name : {"buttonclick.wav", "pause.wav", "shoot.wav", "fireball.wav", "burn.wav", "bonus.wav",
                           "penalty.wav"}) {
    platform::PcmSound pcm;
    std::string error;
    ASSERT_TRUE(platform::LoadWav((dir / name).string(), pcm, error)) << name << ": " << error;
    EXPECT_EQ(pcm.sampleRate, 44100) << name;
    EXPECT_EQ(pcm.bitsPerSample, 16) << name;
    // 44100 / 50 is 882 frames, so an effect must last longer than 20 ms.
    EXPECT_GT(pcm.frames, 44100 / 50) << name;
  }
}

TEST(MediaPlayback, EngineStreamsEveryTuneAudibly) {
  TempDir dir;
  media::WriteMusic(dir.path());
  struct Tune {
    const char* name;
    double minSeconds;
  };
  for (const Tune& t : {Tune{"puzzle1.mp3", 60}, Tune{"puzzle2.mp3", 60}, Tune{"puzzle3.mp3", 60},
                        Tune{"puzzlel.mp3", 4}, Tune{"puzzlew.mp3", 2}}) {
    SCOPED_TRACE(t.name);
    // A fresh mixer for each tune keeps the previous one out of the sum. It is declared before the
    // stream opened on it, so it is destroyed after that stream.
    platform::Mixer mixer(44100);
    std::string error;
    auto music = platform::MusicStream::Open((dir / t.name).string(), mixer, error);
    ASSERT_TRUE(music) << error;
    EXPECT_GE(music->Duration(), t.minSeconds);
    music->Run();
    // Two floats per frame: one second is 44100 frames but 88200 samples, and Mix is given the
    // frame count.
    std::vector<float> out(2 * 44100);
    mixer.Mix(out.data(), 44100);
    double sum = 0;
    for (float v : out) sum += double(v) * v;
    EXPECT_GT(std::sqrt(sum / out.size()), 0.03) << "the first second is near silent";
  }
}

}  // namespace
}  // namespace kwz::test
