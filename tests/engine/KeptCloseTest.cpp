// A close request that comes while no handler is registered (the window's close button
// during InitDevice's warm-up frames, before the program can register one) is handed to
// the handlers registered by the next event pump, once; one kept for a window that is
// gone is dropped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/HostWindow.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "platform/SdlDisplay.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

// What the window system sends for the close button: the window's close event, and the
// quit that SDL adds for the last window. Either may come alone.
enum class Close { None, WindowEvent, Quit, Both };

void PushClose(Close close) {
  if (close == Close::WindowEvent || close == Close::Both) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(dynamic_cast<platform::SdlDisplay&>(*State().Display).Window());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  if (close == Close::Quit || close == Close::Both) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
}

// A virtual clock that presses the close button at one presented frame: the warm-up
// frames present 25 before InitDevice returns.
class ClosingClock final : public Clock {
 public:
  ClosingClock(Close close, int atFrame) : close_(close), atFrame_(atFrame) {}
  uint32_t Now() override { return inner_.Now(); }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override { inner_.WaitUntil(target, poll); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void FramePresented() override {
    inner_.FramePresented();
    if (++frames_ == atFrame_) PushClose(close_);
  }
  int Frames() const { return frames_; }

 private:
  VirtualClock inner_{1000};
  Close close_;
  int atFrame_;
  int frames_ = 0;
};

class KeptClose : public testing::Test {
 protected:
  void TearDown() override {
    engine.Terminate();
    State().LogState = false;
    UseClock(nullptr);
  }
  std::shared_ptr<ClosingClock> Start(Close close, int atFrame) {
    auto clock = std::make_shared<ClosingClock>(close, atFrame);
    UseClock(clock);
    engine.Path(dir.str());
    EXPECT_TRUE(engine.Initialize());
    engine.Device()->Windowed(true);
    engine.Device()->ShowLogo(false);
    engine.Device()->ScreenWidth(160);
    engine.Device()->ScreenHeight(120);
    EXPECT_TRUE(engine.InitDevice());
    return clock;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine.Scene()->Begin();
      engine.Scene()->Render();
    }
  }
  // A handler that counts the close requests it hears.
  static WindowSubscription CountCloses(int& closes) {
    return OnWindowEvent([&closes](const WindowEvent& event) {
      if (event.Type == WindowEventType::CloseRequested) ++closes;
    });
  }

  test::TempDir dir;
  KwazelEngine engine;
};

TEST_F(KeptClose, ACloseDuringInitDeviceReachesTheFirstHandlerRegisteredAfterItOnce) {
  struct Case {
    Close close;
    int expected;
  };
  for (const Case c : {Case{Close::None, 0}, Case{Close::WindowEvent, 1}, Case{Close::Quit, 1}, Case{Close::Both, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.close));
    const auto clock = Start(c.close, 3);
    ASSERT_GT(clock->Frames(), 3) << "InitDevice presented no warm-up frames after the close";
    int first = 0;
    const auto firstHandler = CountCloses(first);
    Frames(3);
    EXPECT_EQ(first, c.expected);
    // Handed over once: a handler registered later hears nothing of it.
    int later = 0;
    const auto laterHandler = CountCloses(later);
    Frames(3);
    EXPECT_EQ(first, c.expected);
    EXPECT_EQ(later, 0);
    engine.Terminate();
  }
}

// Handed over at the pump, not at a registration: every handler there by then hears it.
TEST_F(KeptClose, ACloseKeptReachesEveryHandlerPresentAtTheNextPump) {
  Start(Close::Both, 3);
  int first = 0, second = 0;
  const auto firstHandler = CountCloses(first);
  const auto secondHandler = CountCloses(second);
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// A close for a window the program then closes itself is not for the window a later
// InitDevice opens: whether it was kept (pressed during the warm-up frames, heard by no
// handler) or still on its way, unheard, when the window closed.
TEST_F(KeptClose, ACloseForAWindowTheProgramClosedIsDropped) {
  struct Case {
    Close duringStart;
    Close onItsWay;
  };
  for (const Case c : {Case{Close::Both, Close::None}, Case{Close::None, Close::WindowEvent},
                       Case{Close::None, Close::Quit}, Case{Close::None, Close::Both}}) {
    SCOPED_TRACE(static_cast<int>(c.duringStart) * 10 + static_cast<int>(c.onItsWay));
    Start(c.duringStart, 3);
    if (c.onItsWay != Close::None) PushClose(c.onItsWay);
    engine.Terminate();
    Start(Close::None, 0);
    int closes = 0;
    const auto handler = CountCloses(closes);
    Frames(3);
    EXPECT_EQ(closes, 0);
    engine.Terminate();
  }
}

TEST_F(KeptClose, AHandlerRegisteredBeforeInitDeviceHearsTheCloseAtOnceAndOnlyThen) {
  int closes = 0;
  const auto handler = CountCloses(closes);
  Start(Close::WindowEvent, 3);
  EXPECT_EQ(closes, 1);
  Frames(3);
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace kwz
