// The window's close button pressed while the display falls back (the X server refusing
// OpenGL): the engine makes and gives up windows until a display starts, and to the
// player they are one window, so a close asked of any of them reaches the program once
// it listens. A close asked of a window the program closed itself is not for the window
// a later InitDevice opens.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>

#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/HostWindow.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "gl/RefusedStart.h"
#include "gl/XWindow.h"
#include "platform/WindowedDisplay.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

// The player's click on the close button of a window that shows, the moment it shows:
// the window manager's close message is on its way to the window before the engine does
// anything more. A window shows again each time SDL makes it anew for a renderer it
// tries; the click comes at one of these shows.
class CloseAtShow {
 public:
  explicit CloseAtShow(int show) : show_(show) { SDL_AddEventWatch(&Watch, this); }
  ~CloseAtShow() { SDL_DelEventWatch(&Watch, this); }
  CloseAtShow(const CloseAtShow&) = delete;
  CloseAtShow& operator=(const CloseAtShow&) = delete;

  bool Sent() const { return sent_; }
  const std::string& Failure() const { return failure_; }
  // How many windows of SDL's showed in all.
  size_t Windows() const { return windows_.size(); }

 private:
  static int Watch(void* self, SDL_Event* event) {
    auto& closer = *static_cast<CloseAtShow*>(self);
    if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
    closer.windows_.insert(event->window.windowID);
    if (++closer.shows_ != closer.show_ || !closer.failure_.empty()) return 0;
    try {
      SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
      if (window == nullptr) throw std::runtime_error("the window shown is not SDL's");
      XAskToClose(window);
      closer.sent_ = true;
    } catch (const std::exception& e) {
      closer.failure_ = e.what();
    }
    return 0;
  }

  int show_;
  int shows_ = 0;
  bool sent_ = false;
  std::string failure_;
  std::set<Uint32> windows_;
};

// A game's start as far as its first frames: a windowed device, then a handler for the
// close, then frames until it hears one. The closes it heard.
class FallbackGame {
 public:
  FallbackGame() {
    UseVirtualClock(1000);
    engine_.Path(dir_.str());
  }
  ~FallbackGame() {
    engine_.Terminate();
    UseClock(nullptr);
  }
  FallbackGame(const FallbackGame&) = delete;
  FallbackGame& operator=(const FallbackGame&) = delete;

  bool Start() {
    if (!engine_.Initialize()) return false;
    engine_.Device()->Windowed(true);
    engine_.Device()->ShowLogo(false);
    engine_.Device()->ScreenWidth(160);
    engine_.Device()->ScreenHeight(120);
    return engine_.InitDevice();
  }
  int ClosesHeard() {
    int closes = 0;
    const auto handler = OnWindowEvent([&closes](const WindowEvent& event) {
      if (event.Type == WindowEventType::CloseRequested) ++closes;
    });
    for (int frame = 0; frame < 10; ++frame) {
      engine_.Scene()->Begin();
      engine_.Scene()->Render();
    }
    return closes;
  }
  SDL_Window* Window() const { return dynamic_cast<platform::WindowedDisplay&>(*State().Display).Window(); }
  void Terminate() { engine_.Terminate(); }

 private:
  TempDir dir_;
  KwazelEngine engine_;
};

int Failed(int code, const std::string& why) {
  std::fprintf(stderr, "FAILED: %s\n", why.c_str());
  return code;
}

// The exit code of a start in which the window never showed that often.
constexpr int NoSuchShow = 10;

// The process's exit code names the first thing that went otherwise, said on standard
// error.
int CloseWhileTheFallbackReplacesTheWindow(const StartAsked& asked, int show) {
  AskForRefusedStart(asked);
  // The video held for the process's life: the watch lives as long as SDL's events.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed(2, SDL_GetError());
  try {
    const CloseAtShow closer(show);
    FallbackGame game;
    if (!game.Start()) return Failed(3, "InitDevice failed");
    if (!closer.Failure().empty()) return Failed(4, closer.Failure());
    if (closer.Windows() < 2) return Failed(6, "the start fell back to no other window");
    if (!closer.Sent()) return NoSuchShow;
    const int closes = game.ClosesHeard();
    if (closes != 1) return Failed(7, "the program heard " + std::to_string(closes) + " closes, not 1");
  } catch (const std::exception& e) {
    return Failed(9, e.what());
  }
  return 0;
}

// The program closes its window with a close on its way to it, and opens one anew.
int CloseOfAWindowTheProgramClosed(const StartAsked& asked) {
  AskForRefusedStart(asked);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed(2, SDL_GetError());
  try {
    FallbackGame game;
    if (!game.Start()) return Failed(3, "InitDevice failed");
    XAskToClose(game.Window());
    game.Terminate();
    if (!game.Start()) return Failed(4, "the second InitDevice failed");
    const int closes = game.ClosesHeard();
    if (closes != 0) return Failed(5, "the new window heard " + std::to_string(closes) + " closes");
  } catch (const std::exception& e) {
    return Failed(9, e.what());
  }
  return 0;
}

class FallbackClose : public ::testing::TestWithParam<StartAsked> {
 protected:
  // A process started afresh: no GL driver loaded yet, no X connection shared with this
  // one's.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

INSTANTIATE_TEST_SUITE_P(Starts, FallbackClose, RefusedStarts(), RefusedStartName);

// At every show of the start's windows in turn, until the window shows no more.
TEST_P(FallbackClose, ACloseAskedOfAWindowGivenUpReachesTheProgram) {
  int shows = 0;
  bool more = true;
  for (int show = 1; show <= 16 && more; ++show) {
    SCOPED_TRACE("the close at show " + std::to_string(show));
    const auto endedInOrder = [&](int status) {
      more = WIFEXITED(status) && WEXITSTATUS(status) != NoSuchShow;
      if (more) shows = show;
      return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == NoSuchShow);
    };
    EXPECT_EXIT(std::_Exit(CloseWhileTheFallbackReplacesTheWindow(GetParam(), show)), endedInOrder,
                "OpenGL display not available|SDL's renderer not available");
  }
  // A window of each display tried, and those SDL made anew for the renderers it tried.
  EXPECT_GE(shows, 3);
}

TEST_P(FallbackClose, ACloseAskedOfAWindowTheProgramClosedIsDropped) {
  EXPECT_EXIT(std::_Exit(CloseOfAWindowTheProgramClosed(GetParam())), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kwz::test
