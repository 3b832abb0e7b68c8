// Sound slots over a device-less mixer whose output the tests pull: levels, pan,
// frequency, pause and resume, the copy ring, mute, loading and its log blocks, and
// the errors of bad slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include <kwz210/Sound.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/Mixer.h"
#include "RaisedError.h"
#include "support/AudioFixtures.h"
#include "support/LogBlocks.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

constexpr float Level = 0.5f;

// Drives a Sound service through the global CoreState and checks it from two sides: the slot and
// copy records in State(), and the samples pulled from the mixer. The mixer has no device, so
// playback advances just as far as a test pulls it, and frame counts are exact. The sounds written
// here are mono 16-bit, two bytes a frame, which turns the byte positions of the API into frames:
// position 60 is frame 30.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    s.MediaPath = dir_.str();
    s.LogState = true;
    s.Mixer = std::make_shared<platform::Mixer>(44100);
    s.SoundOn = true;
    s.SoundMute = false;
  }
  // The slots, the mixer and the flags outlive a test, so what SetUp changed is put back here.
  // SoundRelease comes first, while the mixer still exists.
  void TearDown() override {
    SoundRelease();
    CoreState& s = State();
    s.Mixer.reset();
    s.SoundOn = false;
    s.SoundMute = false;
    s.LogState = false;
    s.MediaPath.clear();
  }

  // A mono 16-bit sound of constant level.
  void WriteConstant(const std::string& name, int frames, int rate = 44100) {
    test::WriteFile(dir_ / name, test::MakeWav(1, 16, rate, test::Constant(1, frames, Level)));
  }
  // Writes c<slot>.wav and loads it; some tests load that file again by name. A failed ASSERT
  // leaves this helper alone, and the calling test runs on.
  void LoadConstant(int32_t slot, int frames, int rate = 44100) {
    WriteConstant("c" + std::to_string(slot) + ".wav", frames, rate);
    ASSERT_TRUE(sound_->Load(slot, "c" + std::to_string(slot) + ".wav"));
  }
  // Mixes the given number of frames and so moves the playing voices on by as many. The result is
  // interleaved: element 0 is the left sample of the first frame, element 1 the right.
  std::vector<float> Pull(int frames) { return test::Pull(*State().Mixer, frames); }
  bool LogHas(const std::string& line) { return test::LogHasLine(dir_ / "data.log", line); }

  test::TempDir dir_;
  std::shared_ptr<Sound> sound_ = detail::MakeService<Sound>();
};

using test::RaisedNumber;

TEST_F(SoundTest, VolumeStepsAreDecibelsDownToSilence) {
  LoadConstant(1, 100);
  EXPECT_EQ(sound_->Volume(1), 0) << "reads 0 before any set, though it plays at full volume";
  sound_->Play(1);
  EXPECT_NEAR(Pull(1)[0], Level, 1e-4);
  struct Case {
    int32_t set, stored;
    // The mark cannot clash with a real case, because the audible ones are at 0 or below.
    double db;  // hundredths; 1 marks silence
  };
  // Each step below 100 takes off 100 hundredths, one decibel: 90 gives -1000, a tenth of the
  // power, and 50 gives -5000. Values outside 0 to 100 are stored clamped, and 0 is true silence
  // instead of -100 dB.
  for (const Case c : {Case{100, 100, 0}, Case{50, 50, -5000}, Case{90, 90, -1000}, Case{150, 100, 0},
                       Case{0, 0, 1}, Case{-5, 0, 1}}) {
    sound_->Volume(1, c.set);
    EXPECT_EQ(sound_->Volume(1), c.stored) << c.set;
    sound_->Play(1);
    const float out = Pull(1)[0];
    if (c.db > 0) {
      EXPECT_EQ(out, 0.0f) << c.set;
    } else {
      EXPECT_NEAR(test::HundredthsDb(out, Level), c.db, 2) << c.set;
    }
  }
}

TEST_F(SoundTest, PanSilencesTheOtherChannel) {
  LoadConstant(1, 100);
  // Only the two ends cut a channel completely; the middle keeps both. The last two cases show
  // that -20 and 300 are clamped to those ends.
  for (const auto& [set, stored, leftOn, rightOn] :
       {std::tuple{0, 0, true, false}, std::tuple{100, 100, false, true}, std::tuple{50, 50, true, true},
        std::tuple{-20, 0, true, false}, std::tuple{300, 100, false, true}}) {
    sound_->Pan(1, set);
    EXPECT_EQ(sound_->Pan(1), stored);
    sound_->Play(1);
    const auto out = Pull(1);
    EXPECT_EQ(out[0] != 0.0f, leftOn) << set;
    EXPECT_EQ(out[1] != 0.0f, rightOn) << set;
  }
}

// The setter limits the rate to 100 through 100000, and the reset returns to the rate of the
// loaded file. Each pull of 3000 frames is longer than the sound at either rate, so the sounding
// frames measure its whole duration: 1000 file frames fill 1000 output frames at 44100 and 2000 at
// 22050.
TEST_F(SoundTest, FrequencyIsClampedAndResets) {
  LoadConstant(1, 1000, 22050);
  EXPECT_EQ(sound_->Frequency(1), 22050);
  sound_->Frequency(1, 50);
  EXPECT_EQ(sound_->Frequency(1), 100);
  sound_->Frequency(1, 200000);
  EXPECT_EQ(sound_->Frequency(1), 100000);
  sound_->Frequency(1, 44100);
  sound_->Play(1);
  EXPECT_EQ(test::SoundingFrames(Pull(3000)), 1000) << "double the file's rate halves the duration";
  sound_->FrequencyReset(1);
  EXPECT_EQ(sound_->Frequency(1), 22050);
  sound_->Play(1);
  EXPECT_EQ(test::SoundingFrames(Pull(3000)), 2000);
}

TEST_F(SoundTest, PlayStartsAtAByteOffsetAndRestarts) {
  LoadConstant(1, 100);
  // Offset 100 is in bytes, so it skips 50 of the 100 frames and leaves 50 to hear.
  sound_->Play(1, false, 100);
  EXPECT_EQ(test::SoundingFrames(Pull(200)), 50);
  sound_->Play(1);
  Pull(30);
  sound_->Play(1);
  EXPECT_EQ(sound_->Position(1), 0) << "an already playing sound restarts";
  sound_->Position(1, 40);
  EXPECT_EQ(sound_->Position(1), 40);
  sound_->StopSound(1);
  EXPECT_EQ(sound_->Position(1), 0);
  EXPECT_EQ(test::SoundingFrames(Pull(10)), 0);
}

// Slot 5 plays in a loop and slot 6 is loaded but idle, so the test sees both what a pause must
// save and what it must leave alone.
TEST_F(SoundTest, PauseAndResumeContinueFromTheSavedPosition) {
  LoadConstant(5, 100);
  LoadConstant(6, 100);
  sound_->Play(5, true);
  // 130 frames wrap once round the 100-frame loop and stop at frame 30, which is byte 60.
  Pull(130);
  EXPECT_EQ(sound_->Position(5), 60) << "130 frames into a 100-frame loop, in bytes";
  sound_->PauseSound();
  // The pause keeps the position in the slot record, because the buffer itself is rewound;
  // resuming reads it back from there.
  EXPECT_EQ(State().SoundSlots[5].Position, 60);
  EXPECT_EQ(State().SoundSlots[6].Position, 0) << "never played";
  EXPECT_EQ(test::SoundingFrames(Pull(50)), 0);
  EXPECT_EQ(sound_->Position(5), 0) << "a paused slot is stopped and rewound";
  sound_->ResumeSound();
  EXPECT_EQ(sound_->Position(5), 60);
  // Exactly one loop length, so the position must come back to the same 60 bytes.
  Pull(100);
  EXPECT_EQ(sound_->Position(5), 60) << "continued from frame 30 and looped once";
  EXPECT_TRUE(State().SoundSlots[5].Looping);
  EXPECT_EQ(test::SoundingFrames(Pull(1000)), 1000) << "still looping";
}

// With a ring of two, the plays take copy 1, copy 2 and then copy 1 again, which cuts the first
// sound although 800 of its 1000 frames are still to come.
TEST_F(SoundTest, CopyRingCutsTheOldestSound) {
  LoadConstant(1, 1000);
  sound_->MSI_Init(2);
  sound_->MSI_Play(1);
  Pull(100);
  sound_->MSI_Play(1);
  Pull(100);
  EXPECT_EQ(State().Mixer->PlayingVoices(), 2);
  sound_->MSI_Play(1);
  EXPECT_EQ(State().CopyCursor, 1) << "the third play reuses copy 1";
  EXPECT_EQ(State().Mixer->PlayingVoices(), 2) << "the first sound was cut";
  const auto out = Pull(1);
  EXPECT_NEAR(out[0], 2 * Level, 1e-4);
  // Copy 1 has just restarted and is one frame in, byte 2. Copy 2 has run for 100 frames and then
  // this one, so 101 frames make byte 202.
  EXPECT_EQ(State().SoundCopies[1].Buffer->Position(), 2);
  EXPECT_EQ(State().SoundCopies[2].Buffer->Position(), 202);
  // A copy has its own play position but uses the sample data of the slot it was played from.
  EXPECT_TRUE(State().SoundCopies[1].Buffer->SharesPcmWith(*State().SoundSlots[1].Buffer));

  // The copies pause and resume with the slots.
  sound_->PauseSound();
  EXPECT_EQ(State().Mixer->PlayingVoices(), 0);
  sound_->ResumeSound();
  EXPECT_EQ(State().Mixer->PlayingVoices(), 2);
  EXPECT_EQ(State().SoundCopies[2].Buffer->Position(), 202);
  sound_->StopAll();
  EXPECT_EQ(State().Mixer->PlayingVoices(), 0);
}

// Sound 1 is paused and sound 2 is playing when the mute comes. While muted, resuming, Play and
// MSI_Play must all start nothing, and sound 2 must keep its voice.
TEST_F(SoundTest, MuteStartsNothingButLetsPlayingSoundsRun) {
  LoadConstant(1, 1000);
  LoadConstant(2, 1000);
  sound_->Play(1, true);
  Pull(10);
  sound_->PauseSound();
  sound_->Play(2, true);
  sound_->Mute(true);
  EXPECT_TRUE(sound_->Mute());
  sound_->ResumeSound();
  sound_->Play(1);
  sound_->MSI_Init(3);
  sound_->MSI_Play(1);
  EXPECT_EQ(State().Mixer->PlayingVoices(), 1) << "only the sound playing before the mute";
  EXPECT_TRUE(State().SoundSlots[2].Buffer->IsPlaying());
  sound_->Mute(false);
  // The resume attempted during the mute must not have used up the saved pause: sound 1 can still
  // be resumed now, and makes the second voice.
  sound_->ResumeSound();
  EXPECT_EQ(State().Mixer->PlayingVoices(), 2);
}

// A missing file ends the batch with error 53. Slots filled before it stay loaded, and later files
// are not tried even if they exist.
TEST_F(SoundTest, LoadBatchStopsAtAMissingFile) {
  WriteConstant("s1.wav", 10);
  WriteConstant("s3.wav", 10);
  EXPECT_FALSE(sound_->LoadBatch(3));
  EXPECT_TRUE(State().SoundSlots[1].Loaded);
  EXPECT_FALSE(State().SoundSlots[2].Loaded);
  EXPECT_FALSE(State().SoundSlots[3].Loaded) << "s3.wav is not attempted";
  EXPECT_FALSE(State().SoundSlots[3].Buffer);
  EXPECT_TRUE(LogHas("Error. (Sound.LoadBatch)"));
  EXPECT_TRUE(LogHas("Number: 53"));

  WriteConstant("s2.wav", 10);
  EXPECT_TRUE(sound_->LoadBatch(3));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(State().SoundSlots[static_cast<size_t>(i)].Loaded) << i;
}

// Unlike a missing file, one that exists but cannot be read as a sound costs only its own slot.
// The batch still returns false, so a caller cannot tell from the result alone which slots are
// usable.
TEST_F(SoundTest, LoadBatchGoesOnPastABadFile) {
  WriteConstant("s1.wav", 10);
  test::WriteFile(dir_ / "s2.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunk");
  WriteConstant("s3.wav", 10);
  EXPECT_FALSE(sound_->LoadBatch(3));
  EXPECT_TRUE(State().SoundSlots[1].Loaded);
  EXPECT_FALSE(State().SoundSlots[2].Loaded);
  EXPECT_TRUE(State().SoundSlots[3].Loaded);
  EXPECT_TRUE(LogHas("Filename=" + dir_.str() + "s2.wav  : Not loaded."));
  EXPECT_TRUE(LogHas("Path=" + dir_.str()));
}

TEST_F(SoundTest, LoadBatchPastTheLastSlotFails) {
  // All 65 files exist, so the failure can only come from slot 65, one past the last, and not from
  // a missing file.
  for (int i = 1; i <= 65; ++i) WriteConstant("s" + std::to_string(i) + ".wav", 4);
  EXPECT_FALSE(sound_->LoadBatch(65));
  EXPECT_TRUE(State().SoundSlots[64].Loaded);
  EXPECT_TRUE(LogHas("Number: 9"));
}

TEST_F(SoundTest, FailedLoadIsLoggedAndEmptiesTheSlot) {
  // The slot is filled first, so the failed load below has an earlier sound to remove.
  LoadConstant(4, 10);
  std::string cut = test::MakeWav(1, 16, 44100, test::Constant(1, 100, Level));
  // Half the file is gone while its header still announces the full length.
  cut.resize(cut.size() / 2);
  test::WriteFile(dir_ / "cut.wav", cut);
  EXPECT_FALSE(sound_->Load(4, "cut.wav"));
  EXPECT_FALSE(State().SoundSlots[4].Loaded);
  EXPECT_FALSE(State().SoundSlots[4].Buffer);
  EXPECT_TRUE(LogHas("Error. (Sound.Load)"));
  EXPECT_TRUE(LogHas("Filename=cut.wav"));
  EXPECT_TRUE(LogHas("Description: truncated WAV chunk"));
  EXPECT_FALSE(sound_->Load(4, "nothere.wav"));
  EXPECT_TRUE(LogHas("Number: 53"));
  EXPECT_FALSE(sound_->Load(65, "c4.wav"));
  EXPECT_TRUE(LogHas("Number: 9"));
  // The failures leave the slot usable: a good file loads into it again.
  EXPECT_TRUE(sound_->Load(4, "c4.wav"));
}

// Every failed load's block names a real error: never number 0 or an empty source.
TEST_F(SoundTest, LoadFailuresLogTheirNumberSourceAndDescription) {
  std::string cut = test::MakeWav(1, 16, 44100, test::Constant(1, 100, Level));
  cut.resize(cut.size() / 2);
  test::WriteFile(dir_ / "cut.wav", cut);
  test::WriteFile(dir_ / "text.wav", "no sound in here");
  WriteConstant("good.wav", 10);
  const struct {
    int32_t slot;
    const char* file;
    test::BlockEnd end;
  } cases[] = {
      {4, "cut.wav", {"Source: kwz210", "Number: 5", "Description: truncated WAV chunk"}},
      {4, "nothere.wav", {"Source: kwz210", "Number: 53", "Description: File not found"}},
      {65, "good.wav", {"Source: kwz210", "Number: 9", "Description: Subscript out of range"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each load starts with no log, so the block found below belongs to this case and not to an
    // earlier one.
    std::filesystem::remove(dir_ / "data.log");
    EXPECT_FALSE(sound_->Load(c.slot, c.file));
    EXPECT_EQ(test::ErrorBlockEnd(test::LogTexts(dir_ / "data.log"), "Error. (Sound.Load)"), c.end);
  }
  // A file that is no WAV at all: its reason, as error 5 of the engine.
  std::filesystem::remove(dir_ / "data.log");
  EXPECT_FALSE(sound_->Load(4, "text.wav"));
  const test::BlockEnd text = test::ErrorBlockEnd(test::LogTexts(dir_ / "data.log"), "Error. (Sound.Load)");
  EXPECT_EQ(text.Number, "Number: 5");
  EXPECT_EQ(text.Source, "Source: kwz210");
  // The wording of the reason is left open; there just has to be some text after the prefix.
  EXPECT_GT(text.Description.size(), std::string("Description: ").size()) << text;
}

TEST_F(SoundTest, PathsTakeEitherSlashAndAnyCase) {
  std::filesystem::create_directories(dir_ / "game" / "sounds");
  WriteConstant("game/sounds/Click.wav", 10);
  // The file on disk is game/sounds/Click.wav, so this path differs in its separators and in the
  // case of every part.
  EXPECT_TRUE(sound_->Load(7, "GAME\\Sounds\\click.WAV"));
  EXPECT_TRUE(sound_->Load(8, "game/sounds/Click.wav"));
}

TEST_F(SoundTest, BadSlotsAndEmptySlotsRaise) {
  LoadConstant(1, 10);
  // Error 9 stands for an index outside its table: a slot outside 1 to 64, or a copy ring with no
  // copies. The MSI_Play case depends on no MSI_Init having succeeded earlier in this test.
  const std::pair<const char*, std::function<void()>> badSlot[] = {
      {"Play 0", [&] { sound_->Play(0); }},
      {"Play 65", [&] { sound_->Play(65); }},
      {"Volume", [&] { sound_->Volume(65, 10); }},
      {"Volume get", [&] { sound_->Volume(-1); }},
      {"Pan", [&] { sound_->Pan(0, 10); }},
      {"Position", [&] { sound_->Position(100); }},
      {"Frequency", [&] { sound_->Frequency(65, 1000); }},
      {"StopSound", [&] { sound_->StopSound(0); }},
      {"MSI_Play before MSI_Init", [&] { sound_->MSI_Play(1); }},
      {"MSI_Init 0", [&] { sound_->MSI_Init(0); }},
  };
  for (const auto& [what, call] : badSlot) EXPECT_EQ(RaisedNumber(call), 9) << what;
  // Slot 2 is a valid index with nothing loaded, which raises 91 instead of 9.
  const std::pair<const char*, std::function<void()>> emptySlot[] = {
      {"Play", [&] { sound_->Play(2); }},
      {"Position", [&] { sound_->Position(2); }},
      {"Volume", [&] { sound_->Volume(2, 50); }},
      {"FrequencyReset", [&] { sound_->FrequencyReset(2); }},
  };
  for (const auto& [what, call] : emptySlot) EXPECT_EQ(RaisedNumber(call), 91) << what;
  // The ring must exist here, or MSI_Play would raise 9 before it reached the empty slot.
  sound_->MSI_Init(2);
  EXPECT_EQ(RaisedNumber([&] { sound_->MSI_Play(2); }), 91);
  // Ten frames of two bytes make 20 bytes, so offset 20 is already one past the last byte.
  EXPECT_EQ(RaisedNumber([&] { sound_->Position(1, 20); }), 5) << "past the end of a 20-byte sound";
  EXPECT_EQ(RaisedNumber([&] { sound_->Play(1, false, -2); }), 5);
}

TEST_F(SoundTest, WithoutSoundEverythingIsQuiet) {
  LoadConstant(1, 10);
  State().SoundOn = false;
  EXPECT_FALSE(sound_->Load(2, "c1.wav"));
  EXPECT_FALSE(sound_->LoadBatch(1));
  sound_->Play(1);
  // Slot 99 would raise error 9 with sound on. With sound off the call returns quietly, so the
  // sound flag is tested before the slot.
  sound_->Play(99);
  sound_->Volume(1, 20);
  sound_->MSI_Play(1);
  EXPECT_EQ(sound_->Volume(1), 0);
  EXPECT_EQ(sound_->Frequency(1), 0);
  EXPECT_EQ(sound_->Position(1), 0);
  EXPECT_EQ(State().Mixer->PlayingVoices(), 0);
  State().SoundOn = true;
}

// Does without the fixture because init_ds itself has to create the mixer and set SoundOn. It then
// releases everything while a looping slot and a copy are playing.
TEST(AudioSetup, DeviceStartsOnTheDummyDriverAndReleases) {
  test::TempDir dir;
  CoreState& s = State();
  s.MediaPath = dir.str();
  s.LogState = true;
  init_ds();
  EXPECT_TRUE(s.SoundOn);
  ASSERT_TRUE(s.Mixer);
  EXPECT_TRUE(s.Mixer->HasDevice());
  init_dm();
  EXPECT_FLOAT_EQ(s.MusicRate, 1.0f);
  EXPECT_FLOAT_EQ(s.MusicVolumeSetting, 80.0f);
  EXPECT_FLOAT_EQ(s.MusicBalanceSetting, 50.0f);
  test::WriteFile(dir / "a.wav", test::MakeWav(1, 8, 8000, test::Constant(1, 400, 0.3f)));
  auto sound = detail::MakeService<Sound>();
  ASSERT_TRUE(sound->Load(3, "a.wav"));
  sound->Play(3, true);
  sound->MSI_Init(4);
  sound->MSI_Play(3);
  SoundRelease();
  EXPECT_FALSE(s.SoundOn);
  EXPECT_FALSE(s.Mixer);
  EXPECT_FALSE(s.SoundSlots[3].Loaded);
  EXPECT_FALSE(s.SoundSlots[3].Buffer);
  EXPECT_EQ(s.CopyCount, 0);
  sound->Play(3);  // after the release: nothing, and no crash
  const auto lines = test::ReadLines(dir / "data.log");
  // Just the two start-up lines: a successful load, playing and the release write nothing to the
  // log.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(" Initializing Direct Sound"));
  EXPECT_TRUE(lines[1].ends_with(" Initializing Direct Music"));
  s.LogState = false;
  s.MediaPath.clear();
}

}  // namespace
}  // namespace kwz
