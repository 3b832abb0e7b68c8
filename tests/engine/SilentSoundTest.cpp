// A machine without a sound device: the sounds still load and play, into a mixer that
// nobody hears, so a program that needs its sounds still runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include <kwz210/Sound.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

TEST(SilentSound, WithoutADeviceSoundsLoadAndPlay) {
  test::TempDir dir;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  State().MediaPath = dir.str();
  State().LogState = true;
  init_ds();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  EXPECT_TRUE(State().SoundOn);
  ASSERT_TRUE(State().Mixer);
  test::WriteFile(dir / "click.wav", test::MakeWav(1, 16, 22050, test::Constant(1, 2205, 0.5f)));
  auto sound = detail::MakeService<Sound>();
  EXPECT_TRUE(sound->Load(1, "click.wav"));
  sound->Play(1);
  // The mixer still mixes when pulled: the sound is there, only nobody listens.
  EXPECT_GT(test::SoundingFrames(test::Pull(*State().Mixer, 256)), 0);
  EXPECT_TRUE(test::LogHasLine(dir / "data.log", "No sound device: sound and music are silent."));

  SoundRelease();
  State().Mixer.reset();
  State().LogState = false;
  State().MediaPath.clear();
}

}  // namespace
}  // namespace kwz
