// The exit picture's guide link: a press on it hands the README to the desktop's opener
// and closes the picture, with nothing on the terminal, whether or not anything can open
// the README; a press elsewhere only closes it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineGameFixture.h"
#include "ExitSplash.h"
#include "support/FakeOpener.h"

namespace vantorel::test {
namespace {

using kwz::test::PathOverride;
using kwz::test::ReadFile;
using kwz::test::TerminalCapture;
using kwz::test::WaitForFile;

class ExitSplashTest : public EngineGameFixture {
 protected:
  void SetUp() override {
    EngineGameFixture::SetUp();
    kwz::test::WriteFile(dir / "README.md", "# Vantorel\n");
    std::filesystem::create_directories(dir / "bin");
  }

  // Shows the picture with a left press at (x, y) waiting for it, and a close request
  // behind, so that a press the picture misses cannot keep it open; returns once it is
  // closed.
  void ShowWithPressAt(int x, int y) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = x;
    press.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    TerminalCapture terminal(dir / "terminal.txt");
    ShowExitSplash(*game);
  }

  std::string Readme() const { return "file://" + std::filesystem::absolute(dir / "README.md").string(); }
};

TEST_F(ExitSplashTest, PressOnTheGuideHandsTheReadmeToTheOpenerQuietly) {
  kwz::test::WriteFakeOpener(dir / "bin");
  {
    PathOverride path((dir / "bin").string() + ":/usr/bin:/bin");
    ShowWithPressAt(200, 350);
  }
  ASSERT_TRUE(WaitForFile(dir / "bin/opened")) << "the opener never ran";
  kwz::test::StopFakeOpener(dir / "bin");
  EXPECT_EQ(ReadFile(dir / "bin/opened"), Readme());
  EXPECT_EQ(ReadFile(dir / "terminal.txt"), "") << "the opener's output reached the terminal";
}

TEST_F(ExitSplashTest, PressOnTheGuideWithNoOpenerJustClosesThePicture) {
  {
    PathOverride path((dir / "bin").string());
    ShowWithPressAt(316, 400);
  }
  EXPECT_EQ(ReadFile(dir / "terminal.txt"), "");
}

TEST_F(ExitSplashTest, PressBesideTheGuideOpensNothing) {
  kwz::test::WriteFakeOpener(dir / "bin");
  {
    PathOverride path((dir / "bin").string() + ":/usr/bin:/bin");
    ShowWithPressAt(317, 350);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bin/opened"));
  EXPECT_EQ(ReadFile(dir / "terminal.txt"), "");
}

}  // namespace
}  // namespace vantorel
