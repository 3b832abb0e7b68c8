// The program started without any display and without a video driver asked for: it must
// say so and end, not run unseen on a driver that shows nothing.
#include <gtest/gtest.h>

#include <string>

#include "ProgramProcess.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

TEST(NoDisplay, ProgramSaysNoDisplayWasFoundAndEnds) {
  if (!test::ProgramBuilt()) GTEST_SKIP() << test::ProgramMissing();
  kwz::test::TempDir dir;
  test::CopyProgram(dir.path(), false);
  const std::string errors = (dir / "stderr.txt").string();
  // A program that ran on unseen would be stopped after 30 s and fail the test.
  const pid_t child = test::StartProcess({"timeout", "30", (dir / "vantorel").string()},
                                         test::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
                                         errors);
  ASSERT_NE(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = kwz::test::ReadFile(errors);
  const size_t told = said.find("No display was found");
  ASSERT_NE(told, std::string::npos) << said;
  // The message is the last word: nothing after it blames anything else.
  EXPECT_EQ(said.find('\n', told), said.size() - 1) << said;
  EXPECT_NE(kwz::test::ReadFile(dir / "game/errors.log").find("No display was found"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
