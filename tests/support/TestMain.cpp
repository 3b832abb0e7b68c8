// The test programs' main: headless SDL drivers unless the environment says otherwise,
// and a fresh engine state for every test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/FreshStateListener.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  testing::InitGoogleTest(&argc, argv);
  // After the printer: the end of a test reaches the listeners in reverse, so a failure
  // this listener finds shows with its test. The listener list takes ownership.
  testing::UnitTest::GetInstance()->listeners().Append(new kwz::test::FreshStateListener);
  return RUN_ALL_TESTS();
}
