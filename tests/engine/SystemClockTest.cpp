// The production clock's waits: they end on the tick asked for and sleep meanwhile.
#include <gtest/gtest.h>

#include <ctime>

#include <kwz210/Clock.h>
#include <kwz210/Numbers.h>

namespace kwz {
namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A spinning wait would burn the whole 100 ms on this thread; a sleeping one next to none
// (a sanitizer's build and a busy machine add a few milliseconds of their own).
TEST(SystemClock, WaitSleepsUntilTheTickIsReached) {
  SystemClock clock;
  for (const bool polled : {false, true}) {
    SCOPED_TRACE(polled);
    int polls = 0;
    const uint32_t target = clock.Now() + 100;
    const double cpuBefore = ThreadCpuMs();
    clock.WaitUntil(target, polled ? std::function<void()>([&] { ++polls; }) : nullptr);
    const uint32_t reached = clock.Now();
    EXPECT_TRUE(TickReached(reached, target));
    EXPECT_LT(ThreadCpuMs() - cpuBefore, 25.0);
    // Polling keeps the window alive through the wait.
    if (polled) {
      EXPECT_GE(polls, 2);
    }
  }
}

TEST(SystemClock, WaitForATickAlreadyPassedReturnsAtOnce) {
  SystemClock clock;
  int polls = 0;
  clock.WaitUntil(clock.Now() - 5, [&] { ++polls; });
  EXPECT_EQ(polls, 0);
}

}  // namespace
}  // namespace kwz
