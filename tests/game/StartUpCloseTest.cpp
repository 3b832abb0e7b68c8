// The window's close button pressed while the game starts: the request is honoured as at
// the title, with the exit picture and then the end in order, wherever in the start it
// comes. The close is sent as the window system sends it, through SDL's event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <kwz210/Clock.h>
#include "Game.h"
#include "Program.h"
#include "ProgramFixture.h"
#include "core/CoreState.h"
#include "platform/SdlDisplay.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;

// The close button of the game's only window: the window's close event and SDL's quit.
void PushWindowClose() {
  auto* display = dynamic_cast<kwz::platform::SdlDisplay*>(kwz::State().Display.get());
  ASSERT_NE(display, nullptr) << "no window to close";
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(display->Window());
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  PushQuit();
}

// A virtual clock of 16 ms frames that presses the close button at one presented frame;
// InitDevice presents its warm-up frames before it returns.
class ClosingClock final : public kwz::Clock {
 public:
  explicit ClosingClock(int atFrame) : atFrame_(atFrame) { inner_.SetFrameStep(16); }
  uint32_t Now() override { return inner_.Now(); }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override { inner_.WaitUntil(target, poll); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void FramePresented() override {
    inner_.FramePresented();
    if (++frames_ == atFrame_) PushWindowClose();
  }
  int Frames() const { return frames_; }

 private:
  kwz::VirtualClock inner_;
  int atFrame_;
  int frames_ = 0;
};

struct Moment {
  const char* name;
  int frame;  // the presented frame the close comes at; 0: just after the title is set
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

class CloseDuringStartUp : public ProgramFixture, public testing::WithParamInterface<Moment> {};

TEST_P(CloseDuringStartUp, EndsTheGameInOrderAfterTheExitPicture) {
  const Moment moment = GetParam();
  const auto clock = std::make_shared<ClosingClock>(moment.frame);
  kwz::UseClock(clock);
  Game game("", dir.path());
  int draws = 0, framesAtEnd = -1;
  std::string titleWhenClosed;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    if (moment.frame == 0) {
      titleWhenClosed = SDL_GetWindowTitle(dynamic_cast<kwz::platform::SdlDisplay&>(*kwz::State().Display).Window());
      PushWindowClose();
    }
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      const std::string event = what;
      // A lost close request leaves the game at its title: the test ends it there.
      if (event == "drawn" && (draws = s.draws) == 30) g.Running = false;
      if (event == "destroyed") {
        framesAtEnd = clock->Frames();
        PushClick(20, 20);  // closes the exit picture
      }
    });
  });

  EXPECT_EQ(Main(game), 0);
  ASSERT_GE(clock->Frames(), moment.frame) << "InitDevice presented fewer frames than the close waits for";
  if (moment.frame == 0) {
    EXPECT_EQ(titleWhenClosed, "Vantorel");
  }
  EXPECT_EQ(draws, 0) << "the close request was lost: the title ran";
  // The exit picture showed frames after the last state went.
  EXPECT_GT(clock->Frames(), framesAtEnd);
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  EXPECT_EQ(MediaFiles(), (std::vector<std::string>{"game/images/vtgfx.pak", "game/levels/vtlvl.pak",
                                                    "game/sounds/vtsfx.pak"}));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseDuringStartUp,
                         testing::Values(Moment{"AsTheWindowAppears", 1}, Moment{"DuringTheWarmUp", 3},
                                         Moment{"JustAfterTheTitle", 0}),
                         [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorel
