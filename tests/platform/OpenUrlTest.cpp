// Handing an address to the desktop's opener: nothing reaches the program's terminal,
// whatever the opener prints, and the program does not wait for it.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/OpenUrl.h"
#include "support/FakeOpener.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

TEST(OpenUrl, StartsTheOpenerQuietlyAndReturnsWhileItRuns) {
  TempDir dir;
  std::filesystem::create_directories(dir / "bin");
  WriteFakeOpener(dir / "bin");
  const std::string url = "file:///some where/README.md";
  bool started = false;
  std::chrono::steady_clock::duration took{};
  {
    PathOverride path((dir / "bin").string() + ":/usr/bin:/bin");
    TerminalCapture terminal(dir / "terminal.txt");
    const auto start = std::chrono::steady_clock::now();
    started = platform::OpenUrl(url);
    took = std::chrono::steady_clock::now() - start;
  }
  ASSERT_TRUE(WaitForFile(dir / "bin/opened")) << "the opener never ran";
  StopFakeOpener(dir / "bin");
  EXPECT_TRUE(started);
  EXPECT_EQ(ReadFile(dir / "bin/opened"), url);
  EXPECT_EQ(ReadFile(dir / "terminal.txt"), "") << "the opener's output reached the terminal";
  // The opener runs on for half a minute; the call came back long before.
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(OpenUrl, WithoutAnOpenerReturnsFalseAndPrintsNothing) {
  TempDir dir;
  bool started = true;
  {
    PathOverride path(dir.path().string());
    TerminalCapture terminal(dir / "terminal.txt");
    started = platform::OpenUrl("file:///README.md");
  }
  EXPECT_FALSE(started);
  EXPECT_EQ(ReadFile(dir / "terminal.txt"), "");
}

}  // namespace
}  // namespace kwz::test
