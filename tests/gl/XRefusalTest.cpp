// Requests the X server refuses while a display starts: the engine's trap takes them in
// place of Xlib's default handler (which ends the process), puts the handler before it
// back, and a start whose OpenGL context the server refuses goes on without OpenGL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gl/GlFixture.h"
#include "gl/RefusedStart.h"
#include "gl/XWindow.h"
#include "platform/WindowedDisplay.h"
#include "platform/XErrorTrap.h"

namespace kwz::test {
namespace {

using platform::XErrorTrap;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

class XErrorTrapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KeepVideoUp(); }
  void SetUp() override {
    window.reset(SDL_CreateWindow("trap", 0, 0, 16, 16, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window) << SDL_GetError();
  }
  std::unique_ptr<SDL_Window, WindowDeleter> window;
};

TEST_F(XErrorTrapTest, TakesRefusalsInPlaceOfTheHandlerBeforeAndPutsItBack) {
  XRefusalCounter before;  // stands for the handler set before (Xlib's default ends the process)
  {
    XErrorTrap trap;
    EXPECT_FALSE(before.Set());
    XSendRefusedRequest(window.get());
    trap.Settle(window.get());
    ASSERT_TRUE(trap.Caught());
    EXPECT_EQ(trap.What().rfind("BadWindow (invalid Window parameter) in X_MapWindow", 0), 0u) << trap.What();
    XSendRefusedRequest(window.get());
    XSendRefusedRequest(window.get());
    trap.Settle(window.get());
    EXPECT_NE(trap.What().find("(and 2 more refused)"), std::string::npos) << trap.What();
  }
  EXPECT_TRUE(before.Set());
  EXPECT_EQ(before.Count(), 0);
  XSendRefusedRequest(window.get());
  XSettle(window.get());
  EXPECT_EQ(before.Count(), 1);
}

// SDL sets a handler of its own around a request it expects refused and puts back the
// one it found; a trap set inside another takes only what happens while it is set.
TEST_F(XErrorTrapTest, HandlersSetInsideTakeTheirOwnAndLeaveTheTrapAsItWas) {
  XRefusalCounter before;
  XErrorTrap outer;
  {
    XErrorTrap inner;
    XSendRefusedRequest(window.get());
    inner.Settle(window.get());
    EXPECT_TRUE(inner.Caught());
    {
      XRefusalCounter sdls;
      XSendRefusedRequest(window.get());
      XSettle(window.get());
      EXPECT_EQ(sdls.Count(), 1);
    }
  }
  outer.Settle(window.get());
  EXPECT_FALSE(outer.Caught()) << outer.What();
  XSendRefusedRequest(window.get());
  outer.Settle(window.get());
  EXPECT_TRUE(outer.Caught());
  EXPECT_EQ(outer.What().find("more refused"), std::string::npos) << outer.What();
  EXPECT_FALSE(before.Set());
}

// In a process of its own, whose GLX finds no driver of its own (LIBGL_DRIVERS_PATH
// names none) and so asks the X server for the context, which Xvfb refuses: the start
// says why and draws on SDL's software renderer, a reset and a second start do too,
// and the handler set before the start (SDL's, which ends the process as Xlib's
// default does) is back. The process's exit code names the first thing that went
// otherwise, said on standard error.
int StartWithOpenGlRefused(const StartAsked& asked) {
  AskForRefusedStart(asked);
  auto fail = [](int code, const std::string& why) {
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    return code;
  };
  // The video first, which sets its own handler.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(2, SDL_GetError());
  const XHandler before = XErrorHandlerNow();
  try {
    std::vector<std::string> said;
    const auto start = [&] {
      return Display::Create({64, 48, true, false, "refused"}, [&](const std::string& line) { said.push_back(line); });
    };
    auto display = start();
    if (display->RendererName() != "software") return fail(3, "renderer " + display->RendererName());
    bool refusalSaid = false;
    for (const auto& line : said) refusalSaid = refusalSaid || line.find("X_GLXCreateContext") != std::string::npos;
    if (!refusalSaid) return fail(4, "the refusal was not said for the log");
    display->Clear(0xFF336699);
    display->Present();
    if (display->ReadPixels().At(5, 5) != 0xFF336699) return fail(5, "the frame does not show what was drawn");
    if (!display->Reset()) return fail(6, "no renderer after a reset");
    if (XErrorHandlerNow() != before) return fail(7, "the handler set before the start is not back");
    display.reset();
    display = start();
    if (display->RendererName() != "software") return fail(8, "a second start on " + display->RendererName());
  } catch (const std::exception& e) {
    return fail(9, e.what());
  }
  return 0;
}

class OpenGlRefused : public ::testing::TestWithParam<StartAsked> {};

INSTANTIATE_TEST_SUITE_P(Starts, OpenGlRefused, RefusedStarts(), RefusedStartName);

TEST_P(OpenGlRefused, StartFallsBackToTheSoftwareRendererAndSaysWhy) {
  // A process started afresh: no GL driver loaded yet, no X connection shared with this
  // one's.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(StartWithOpenGlRefused(GetParam())), ::testing::ExitedWithCode(0),
              "refused a request: BadValue .* in X_GLXCreateContext");
}

}  // namespace
}  // namespace kwz::test
