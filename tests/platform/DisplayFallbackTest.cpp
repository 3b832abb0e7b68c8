// A start that no display can make: each display tried is said with its cause, and the
// start fails saying that none could be had (the engine then ends in order).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace kwz::platform {
namespace {

TEST(DisplayFallback, NoDisplayStartsSaysEachCauseAndFails) {
  testing::internal::CaptureStderr();
  std::vector<std::string> said;
  std::string failure;
  try {
    Display::Create({0, 0, true, false, "none"}, [&](const std::string& line) { said.push_back(line); });
  } catch (const std::runtime_error& e) {
    failure = e.what();
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failure, "No display could be started: Screen size 0x0 cannot be shown");
  const std::vector<std::string> expected = {
      "SDL's renderer not available (Screen size 0x0 cannot be shown); using SDL's software renderer without OpenGL",
      "SDL's software renderer not available (Screen size 0x0 cannot be shown); no display can be started"};
  EXPECT_EQ(said, expected);
  for (const auto& line : expected) EXPECT_NE(errors.find(line + "\n"), std::string::npos) << errors;
}

}  // namespace
}  // namespace kwz::platform
