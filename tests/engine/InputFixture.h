#pragma once
// A fresh set of input devices on the virtual clock for each test, with helpers that
// push real window-system events and run the frame start's input steps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <kwz210/Clock.h>
#include "core/CoreState.h"
#include "core/InputSetup.h"
#include "platform/Input.h"
#include "platform/SdlEvents.h"

namespace kwz::test {

// Real window-system events, handled when the events are next pumped.
inline void PushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void PushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  PushEvent(e);
}

inline void PushMotion(int32_t dx, int32_t dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  PushEvent(e);
}

inline void PushButton(uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  PushEvent(e);
}

inline void PushWheel(int32_t notches, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  PushEvent(e);
}

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = UseVirtualClock(1000);
    CoreState& s = State();
    s.Windowed = true;
    s.ExclusiveMouse = false;
    ASSERT_TRUE(init_di());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    s.MouseX = s.MouseY = 0;
    s.MouseMinX = s.MouseMinY = 0;
    s.MouseMaxX = 639;
    s.MouseMaxY = 479;
    s.Delta = 20;
    s.Cursor = CursorRecord{};
    ReadInputDevices();
  }

  void TearDown() override {
    ReleaseDirectInput();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static platform::Input& Devices() { return *State().InputDevices; }

  // The frame start's input steps.
  static void Frame() { ReadInputDevices(); }

  std::shared_ptr<VirtualClock> clock_;
};

// Releases a key from another thread, but only after the engine thread has handled
// `pings` further events while blocked in a wait: proof that a waiting member keeps
// pumping the window's events. Destroying it joins the thread.
class ReleaseAfterPings {
 public:
  ReleaseAfterPings(SDL_Scancode scancode, int pings) {
    token_ = platform::AddSdlListener([this](const SDL_Event& e) {
      if (e.type == SDL_USEREVENT) ++answered_;
    });
    thread_ = std::thread([this, scancode, pings] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      for (int i = 1; i <= pings; ++i) {
        SDL_Event ping{};
        ping.type = SDL_USEREVENT;
        SDL_PushEvent(&ping);
        while (answered_ < i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      }
      heldWhileAnswering_ = !waitEnded_;
      SDL_Event up{};
      up.type = SDL_KEYUP;
      up.key.state = SDL_RELEASED;
      up.key.keysym.scancode = scancode;
      SDL_PushEvent(&up);
    });
  }
  ~ReleaseAfterPings() {
    if (thread_.joinable()) thread_.join();
  }

  // Called by the engine thread when the wait has returned.
  void WaitEnded() {
    waitEnded_ = true;
    thread_.join();
  }
  int Answered() const { return answered_; }
  bool HeldWhileAnswering() const { return heldWhileAnswering_; }

 private:
  platform::ListenerToken token_;
  std::thread thread_;
  std::atomic<int> answered_{0};
  std::atomic<bool> waitEnded_{false};
  std::atomic<bool> heldWhileAnswering_{false};
};

}  // namespace kwz::test
