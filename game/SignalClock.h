#pragma once
// The system clock for a program that ends on a signal: once an ending signal has come,
// no wait of the engine's (its warm-up frames at device start, the frame limiter, a
// device restore) holds the program up any longer, so that the end in order follows
// within a few milliseconds wherever the program is.
#include <cstdint>
#include <functional>
#include <memory>

#include <kwz210/Clock.h>

namespace vantorel {

class SignalClock final : public kwz::Clock {
 public:
  uint32_t Now() override { return system_.Now(); }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override;
  void Sleep(uint32_t ms) override;

 private:
  kwz::SystemClock system_;
};

// Puts a SignalClock in force for as long as it lives, when the system clock is in
// force (a test's virtual clock stays); then a fresh system clock again.
class SignalClockInForce {
 public:
  SignalClockInForce();
  ~SignalClockInForce();
  SignalClockInForce(const SignalClockInForce&) = delete;
  SignalClockInForce& operator=(const SignalClockInForce&) = delete;

 private:
  bool installed_ = false;
};

}  // namespace vantorel
