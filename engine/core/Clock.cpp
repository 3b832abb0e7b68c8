#include <kwz210/Clock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "platform/Events.h"

namespace kwz {

namespace {
int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::shared_ptr<Clock> MakeDefaultClock() {
  if (const char* step = std::getenv("KWZ_VIRTUAL_CLOCK")) {
    auto clock = std::make_shared<VirtualClock>();
    clock->SetFrameStep(static_cast<uint32_t>(std::strtoul(step, nullptr, 10)));
    return clock;
  }
  return std::make_shared<SystemClock>();
}
}  // namespace

SystemClock::SystemClock() : originNs_(MonotonicNs()) {}

uint32_t SystemClock::Now() {
  // Start well above 0 so that "clock 0" never means "never" by accident.
  return static_cast<uint32_t>((MonotonicNs() - originNs_) / 1000000) + 1000u;
}

void SystemClock::WaitUntil(uint32_t target, const std::function<void()>& poll) {
  // The thread sleeps to the very nanosecond the tick reaches the target instead of
  // spinning, which would take the processor from the renderer's threads. A wait that
  // polls wakes every few milliseconds to pump the window's events.
  constexpr int64_t kPollSliceNs = 4'000'000;
  for (;;) {
    const int64_t elapsedNs = MonotonicNs() - originNs_;
    const uint32_t now = static_cast<uint32_t>(elapsedNs / 1'000'000) + 1000u;
    if (TickReached(now, target)) return;
    if (poll) poll();
    const int64_t reachedNs = (elapsedNs / 1'000'000 + TickDiff(target, now)) * 1'000'000;
    const int64_t wakeNs = poll ? std::min(reachedNs, elapsedNs + kPollSliceNs) : reachedNs;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(originNs_ + wakeNs)));
  }
}

void SystemClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void VirtualClock::WaitUntil(uint32_t target, const std::function<void()>& poll) {
  // A wait on the virtual clock takes no real time: the clock jumps to the target.
  if (poll) poll();
  if (!TickReached(now_, target)) now_ = target;
}

Clock& CurrentClock() {
  std::shared_ptr<Clock>& clock = State().ClockInForce;
  if (!clock) clock = MakeDefaultClock();
  return *clock;
}

void UseClock(std::shared_ptr<Clock> clock) { State().ClockInForce = std::move(clock); }

std::shared_ptr<VirtualClock> UseVirtualClock(uint32_t start) {
  auto clock = std::make_shared<VirtualClock>(start);
  State().ClockInForce = clock;
  return clock;
}

uint32_t TickCount() { return CurrentClock().Now(); }

void DoEvents() { platform::PumpEvents(); }

}  // namespace kwz
