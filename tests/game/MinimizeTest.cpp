#include <gtest/gtest.h>

#include "Game.h"

namespace vantorel {
namespace {

TEST(Minimize, RestoreKeepsThePlayersPauseAndResumesTheMusicOtherwise) {
  struct Case {
    bool pausedBefore, inactiveBefore, inactiveNow;
    bool paused, resumeMusic;
  };
  const Case cases[] = {
      {false, false, false, false, true},  // plain minimise and restore
      {true, false, false, true, false},   // the player had paused: pause and music stay held
      {true, true, false, false, true},    // deactivation had paused, and the game is active again
      {true, true, true, true, true},      // still inactive after the restore
      {false, false, true, true, true},    // deactivated while minimised
  };
  for (const auto& c : cases) {
    const MinimizeEnd end = AfterMinimize(c.pausedBefore, c.inactiveBefore, c.inactiveNow);
    EXPECT_EQ(end.Paused, c.paused) << c.pausedBefore << c.inactiveBefore << c.inactiveNow;
    EXPECT_EQ(end.ResumeMusic, c.resumeMusic) << c.pausedBefore << c.inactiveBefore << c.inactiveNow;
  }
}

}  // namespace
}  // namespace vantorel
