#pragma once
// The one millisecond clock of the engine and the game. Programs use the system's
// monotonic clock; tests install a virtual clock that moves only when the test moves it
// or when the engine waits, so every timing path runs deterministically and at once.
#include <cstdint>
#include <functional>
#include <memory>

#include <kwz210/Export.h>

namespace kwz {

class KWZ_API Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a 32-bit clock that wraps; compare readings with TickDiff.
  virtual uint32_t Now() = 0;
  // Waits until Now() reaches target, calling poll (when given) on every pass.
  virtual void WaitUntil(uint32_t target, const std::function<void()>& poll) = 0;
  // Suspends the thread for ms milliseconds.
  virtual void Sleep(uint32_t ms) = 0;
  // Called once for every presented frame (a virtual clock may step here).
  virtual void FramePresented() {}
};

class KWZ_API SystemClock final : public Clock {
 public:
  SystemClock();
  uint32_t Now() override;
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override;
  void Sleep(uint32_t ms) override;

 private:
  int64_t originNs_;
};

class KWZ_API VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override;
  void Sleep(uint32_t ms) override { now_ += ms; }
  void FramePresented() override { now_ += frameStep_; }

  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  // Milliseconds added for every presented frame (0: frames take no time).
  void SetFrameStep(uint32_t ms) { frameStep_ = ms; }
  uint32_t FrameStep() const { return frameStep_; }

 private:
  uint32_t now_;
  uint32_t frameStep_ = 0;
};

// The clock in force for this thread's engine. A fresh thread uses the system clock,
// or a virtual one when the environment variable KWZ_VIRTUAL_CLOCK is set (its value is
// the milliseconds each presented frame takes).
KWZ_API Clock& CurrentClock();
KWZ_API void UseClock(std::shared_ptr<Clock> clock);
// Installs and returns a new virtual clock.
KWZ_API std::shared_ptr<VirtualClock> UseVirtualClock(uint32_t start = 0);

// The millisecond tick of the clock in force (the system tick count of the game).
KWZ_API uint32_t TickCount();

// Yields once to the window message pump: window, keyboard, mouse and pad events are
// handled and delivered to their listeners.
KWZ_API void DoEvents();

}  // namespace kwz
