// The mixer, pulled directly: levels, pan, looping, one-shot ends, resampling, byte
// positions, duplicates and pausing; and a running device under engine-thread traffic.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Mixer.h"
#include "support/AudioFixtures.h"

namespace kwz::platform {
namespace {

using test::Pull;
using test::SoundingFrames;

// Sends the samples through a WAV image and ParseWav, so a voice gets them in the file's own
// format: `bits` sets the rounding of the samples and, with `channels`, the bytes in a frame that
// positions count. Samples are interleaved. A failed parse is reported, but the sound is still
// returned, as a gtest ASSERT cannot be used in a function that returns a value.
std::shared_ptr<const PcmSound> MakePcm(int channels, int bits, int rate, const std::vector<float>& samples) {
  auto pcm = std::make_shared<PcmSound>();
  std::string error;
  EXPECT_TRUE(ParseWav(test::MakeWav(channels, bits, rate, samples), *pcm, error)) << error;
  return pcm;
}

// A ramp whose every frame is distinct, so positions show in the output.
std::vector<float> Ramp(int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  // Starting at 1/256 rather than 0 keeps the first frame from passing for silence. Beyond 256
  // frames the ramp would leave full scale.
  for (int i = 0; i < frames; ++i) out[static_cast<size_t>(i)] = static_cast<float>(i + 1) / 256.0f;
  return out;
}

TEST(Mixer, VolumeIsHundredthsOfADecibel) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 44100, test::Constant(1, 64, 0.5f)));
  const float full = 16384.0f / 32768.0f;
  // The gain is 10^(level/2000): -600 gives about 0.501, so 0.5 comes out near 0.251. At -9000 the
  // output is about 0.000016, less than one 16-bit step, and shows only because the output is
  // float.
  for (const int32_t level : {0, -600, -2000, -5000, -9000}) {
    voice->SetVolume(level);
    voice->SetPosition(0);
    voice->Play(false);
    const auto out = Pull(mixer, 8);
    EXPECT_EQ(voice->Volume(), level);
    EXPECT_NEAR(test::HundredthsDb(out[0], full), level, 1.0) << level;
    EXPECT_FLOAT_EQ(out[0], out[1]) << "a mono sound at the centre is equal on both sides";
  }
  voice->SetVolume(-10000);
  voice->Play(false);
  EXPECT_EQ(SoundingFrames(Pull(mixer, 8)), 0) << "-10000 is silence";
  // Levels out of range are held to the nearest limit, not refused.
  voice->SetVolume(-20000);
  EXPECT_EQ(voice->Volume(), -10000);
  voice->SetVolume(500);
  EXPECT_EQ(voice->Volume(), 0);
}

TEST(Mixer, PanAttenuatesTheOtherSide) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 44100, test::Constant(1, 64, 0.5f)));
  struct Case {
    int32_t pan;
    double leftDb, rightDb;  // hundredths; -1 marks silence
  };
  // A negative pan turns down the right side by that many hundredths, a positive one the left, and
  // the nearer side keeps its full level. At either extreme the far side must be exactly zero,
  // which has no level in decibels and so is compared on its own.
  for (const Case c : {Case{-10000, 0, -1}, Case{10000, -1, 0}, Case{0, 0, 0}, Case{-3000, 0, -3000}, Case{2500, -2500, 0}}) {
    voice->SetPan(c.pan);
    voice->SetPosition(0);
    voice->Play(false);
    const auto out = Pull(mixer, 4);
    const float full = 16384.0f / 32768.0f;
    if (c.leftDb < 0 && c.leftDb == -1) {
      EXPECT_EQ(out[0], 0.0f) << c.pan;
    } else {
      EXPECT_NEAR(test::HundredthsDb(out[0], full), c.leftDb, 1.0) << c.pan;
    }
    if (c.rightDb == -1) {
      EXPECT_EQ(out[1], 0.0f) << c.pan;
    } else {
      EXPECT_NEAR(test::HundredthsDb(out[1], full), c.rightDb, 1.0) << c.pan;
    }
  }
}

TEST(Mixer, StereoSoundsKeepTheirChannels) {
  Mixer mixer(22050);
  auto voice = mixer.CreateVoice(MakePcm(2, 16, 22050, {0.5f, -0.25f, 0.5f, -0.25f}));
  voice->Play(false);
  const auto out = Pull(mixer, 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-4);
  EXPECT_NEAR(out[1], -0.25f, 1e-4);
}

TEST(Mixer, OneShotEndsRewoundAndLoopWraps) {
  Mixer mixer(44100);
  auto pcm = MakePcm(1, 16, 44100, Ramp(10));
  auto once = mixer.CreateVoice(pcm);
  once->Play(false);
  auto out = Pull(mixer, 25);
  EXPECT_EQ(SoundingFrames(out), 10);
  EXPECT_NEAR(out[2 * 9], 10.0f / 256, 1e-4) << "the last frame is played";
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->Position(), 0) << "a finished sound stands rewound";
  EXPECT_EQ(mixer.PlayingVoices(), 0);

  auto loop = mixer.CreateVoice(pcm);
  loop->Play(true);
  out = Pull(mixer, 35);
  // Frame 10 must sound 1/256 again straight after the 10/256 of frame 9, with no gap at the wrap.
  for (int i = 0; i < 35; ++i) EXPECT_NEAR(out[2 * i], static_cast<float>(i % 10 + 1) / 256, 1e-4) << i;
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_TRUE(loop->IsLooping());
  EXPECT_EQ(loop->Position(), 5 * 2) << "35 frames into a 10-frame loop, in bytes";
}

TEST(Mixer, PositionsAreBytesOfTheFilesFormat) {
  Mixer mixer(44100);
  // Two channels of 16 bits make 4 bytes a frame, so the 400 frames span bytes 0 to 1599.
  auto stereo = mixer.CreateVoice(MakePcm(2, 16, 44100, test::Constant(2, 400, 0.1f)));
  stereo->Play(false);
  Pull(mixer, 100);
  EXPECT_EQ(stereo->Position(), 400);
  EXPECT_TRUE(stereo->SetPosition(1203));
  EXPECT_EQ(stereo->Position(), 1200) << "held to whole frames";
  EXPECT_FALSE(stereo->SetPosition(1600)) << "the end is not a position";
  EXPECT_FALSE(stereo->SetPosition(-4));
  EXPECT_EQ(stereo->Position(), 1200);
  // From frame 300 this pull takes exactly the last 100 frames; the voice must stop within it, not
  // at the next one.
  Pull(mixer, 100);
  EXPECT_FALSE(stereo->IsPlaying());

  auto eight = mixer.CreateVoice(MakePcm(1, 8, 44100, Ramp(100)));
  eight->SetPosition(40);
  eight->Play(false);
  const auto out = Pull(mixer, 1);
  // At 8 bits a frame is one byte, so byte 40 is frame 40, whose value is 41/256. The tolerance is
  // one 8-bit step, since that value falls between two.
  EXPECT_NEAR(out[0], 41.0f / 256, 1.0f / 128) << "play starts at the byte position";
}

TEST(Mixer, FrequencyResamples) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 22050, test::Constant(1, 1000, 0.5f)));
  EXPECT_EQ(voice->Frequency(), 22050);
  struct Case {
    int32_t set, rate, frames;
  };
  // A rate of 0 restores the file's own, and others are held to 100 to 100000. The frames expected
  // are 1000 * 44100 / rate: 88200 gives 500.
  for (const Case c : {Case{0, 22050, 2000}, Case{44100, 44100, 1000}, Case{88200, 88200, 500},
                       Case{11025, 11025, 4000}, Case{50, 100, 441000}, Case{500000, 100000, 441}}) {
    voice->SetFrequency(c.set);
    EXPECT_EQ(voice->Frequency(), c.rate);
    voice->SetPosition(0);
    voice->Play(false);
    EXPECT_NEAR(SoundingFrames(Pull(mixer, c.frames + 1000)), c.frames, 1) << c.set;
  }
}

TEST(Mixer, ResamplingInterpolatesBetweenFrames) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 22050, {0.0f, 0.5f, 1.0f, 0.5f}));
  voice->Play(false);
  const auto out = Pull(mixer, 6);
  // Each output frame advances half a source frame, so the sixth stands at 2.5, midway between 1.0
  // and 0.5.
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-3) << i;
}

TEST(Mixer, DuplicatesSharePcmAndPlayOnTheirOwn) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 44100, Ramp(50)));
  voice->SetVolume(-600);
  voice->SetPan(-10000);
  voice->SetFrequency(22050);
  auto copy = voice->Duplicate();
  EXPECT_TRUE(copy->SharesPcmWith(*voice));
  EXPECT_EQ(&copy->Pcm(), &voice->Pcm());
  EXPECT_EQ(copy->Volume(), -600);
  EXPECT_EQ(copy->Pan(), -10000);
  EXPECT_EQ(copy->Frequency(), 22050);
  EXPECT_FALSE(copy->IsPlaying());
  EXPECT_EQ(copy->Position(), 0);

  // Back at the file's rate, one output frame uses one source frame, so the positions below can be
  // counted exactly.
  voice->SetFrequency(0);
  copy->SetFrequency(0);
  voice->Play(false);
  Pull(mixer, 10);
  copy->Play(false);
  const auto out = Pull(mixer, 1);
  const float gain = std::pow(10.0f, -600.0f / 2000.0f);
  // The original is at its eleventh frame and the copy at its first: 12/256 * 0.501 is about
  // 0.0235.
  EXPECT_NEAR(out[0], (11.0f + 1.0f) / 256 * gain, 1e-3) << "both sound, each from its own position";
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(voice->Position(), 22);
  EXPECT_EQ(copy->Position(), 2);
  voice.reset();
  EXPECT_EQ(SoundingFrames(Pull(mixer, 5)), 5) << "the copy outlives its original";
}

TEST(Mixer, PauseAllHoldsEverything) {
  Mixer mixer(44100);
  auto voice = mixer.CreateVoice(MakePcm(1, 16, 44100, Ramp(100)));
  voice->Play(false);
  Pull(mixer, 10);
  mixer.PauseAll();
  EXPECT_TRUE(mixer.Paused());
  EXPECT_EQ(SoundingFrames(Pull(mixer, 50)), 0);
  // The 10 frames played before the pause are 20 bytes; the 50 pulled during it moved nothing.
  EXPECT_EQ(voice->Position(), 20);
  mixer.ResumeAll();
  const auto out = Pull(mixer, 1);
  EXPECT_NEAR(out[0], 11.0f / 256, 1e-4);
}

TEST(Mixer, OutputIsClippedToFullScale) {
  Mixer mixer(44100);
  auto pcm = MakePcm(1, 16, 44100, test::Constant(1, 10, 0.9f));
  auto a = mixer.CreateVoice(pcm);
  auto b = mixer.CreateVoice(pcm);
  a->Play(false);
  b->Play(false);
  // The two voices add up to about 1.8.
  EXPECT_EQ(Pull(mixer, 1)[0], 1.0f);
}

// Voices change on this thread while SDL's (dummy) device mixes on its own.
TEST(Mixer, DeviceMixesWhileTheEngineThreadChangesVoices) {
  Mixer mixer;
  std::string error;
  ASSERT_TRUE(mixer.OpenDevice(error)) << error;
  EXPECT_TRUE(mixer.HasDevice());
  auto pcm = MakePcm(1, 16, 44100, Ramp(200));
  std::vector<std::shared_ptr<SoundVoice>> voices;
  for (int i = 0; i < 20000; ++i) {
    if (voices.size() < 32) voices.push_back(mixer.CreateVoice(pcm));
    // While the list fills, this picks the voice just added. At 32 voices, as 32 and 5 share no
    // factor, every slot meets all five operations in 160 turns.
    auto& v = voices[static_cast<size_t>(i) % voices.size()];
    switch (i % 5) {
      case 0: v->Play(i % 2 == 0); break;
      case 1: v->SetFrequency(100 + i); break;
      case 2: v->Stop(); break;
      // The assignment drops the test's hold on the original, perhaps while the device is playing
      // it.
      case 3: v = v->Duplicate(); break;
      default: v->SetPosition(0);
    }
  }
  // How many still play depends on the device's timing, so only the limit is checked: replaced
  // voices must no longer count.
  EXPECT_LE(mixer.PlayingVoices(), 32);
}

}  // namespace
}  // namespace kwz::platform
