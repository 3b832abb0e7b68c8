/*
 * Drives the timer service frame by frame on a virtual clock and checks the shared timer table
 * behind it. Each test sizes the table with Init, sets intervals with Configure, then passes time
 * through Frame. Results are read through Check, which also restarts a due timer, or straight from
 * State().TimerTable.
 */
#include <gtest/gtest.h>

#include <limits>

#include <kwz210/Clock.h>
#include <kwz210/Timer.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "core/TimerTable.h"

namespace kwz {
namespace {

class Timers : public testing::Test {
 protected:
  void SetUp() override { clock = UseVirtualClock(5000); }
  void TearDown() override { UseClock(nullptr); }
  // One frame of ms milliseconds: the clock moves and the frame advances the timers.
  void Frame(uint32_t ms) {
    // The clock must move first: AdvanceTimers is given no duration, so it can only learn the time
    // passed from the clock.
    clock->Advance(ms);
    AdvanceTimers();
  }
  std::shared_ptr<VirtualClock> clock;
  std::shared_ptr<Timer> timer = detail::MakeService<Timer>();
};

TEST_F(Timers, InitClampsTheCount) {
  timer->Init(150);
  EXPECT_EQ(State().TimerCount, 100);
  timer->Init(-5);
  EXPECT_EQ(State().TimerCount, 0);
}

TEST_F(Timers, ConfigureBringsTheIndexIntoRange) {
  timer->Init(5);
  timer->Configure(7, 500);
  EXPECT_EQ(State().TimerTable[5].Interval, 500);
  EXPECT_TRUE(timer->Enabled(5));
  timer->Init(0);
  // With a count of 0 the lower bound wins, so index 3 lands on timer 1.
  timer->Configure(3, 40);
  EXPECT_EQ(State().TimerTable[1].Interval, 40);
}

TEST_F(Timers, FiresOnTheFrameThatReachesTheIntervalAndDropsTheRest) {
  timer->Init(2);
  timer->Configure(1, 100);
  std::vector<int> fired;
  for (int frame = 1; frame <= 8; ++frame) {
    Frame(30);
    if (timer->Check(1)) fired.push_back(frame);
  }
  // The count goes 30, 60, 90, 120 and fires on frame 4, then restarts from 0. Keeping the extra
  // 20 ms would fire again on frame 7.
  EXPECT_EQ(fired, (std::vector<int>{4, 8}));
}

TEST_F(Timers, AnOffTimerKeepsCountingAndRestartsWhenSwitchedOn) {
  timer->Init(1);
  timer->Configure(1, 100, false);
  Frame(150);
  EXPECT_FALSE(timer->Check(1));
  EXPECT_EQ(State().TimerTable[1].Elapsed, 150);
  timer->Enabled(1, true);
  EXPECT_EQ(State().TimerTable[1].Elapsed, 0);
  // Had the 150 ms counted while off been kept, the timer would be due here already.
  Frame(99);
  EXPECT_FALSE(timer->Check(1));
  Frame(1);
  EXPECT_TRUE(timer->Check(1));
}

// An unchecked timer left counting for weeks (a paused game left open) stops at the
// Long's largest value instead of wrapping to a negative count, and is still due.
TEST_F(Timers, ElapsedStopsAtTheLargestLongInsteadOfWrapping) {
  timer->Init(1);
  timer->Configure(1, 1000);
  const uint32_t day = 24 * 3600 * 1000;
  // The limit of 2,147,483,647 ms is reached on the 25th of these frames.
  for (int d = 0; d < 30; ++d) Frame(day);  // across the clock's own wrap too
  EXPECT_EQ(State().TimerTable[1].Elapsed, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(timer->Check(1));
  EXPECT_EQ(State().TimerTable[1].Elapsed, 0);
  Frame(40);
  EXPECT_EQ(State().TimerTable[1].Elapsed, 40);
}

TEST_F(Timers, ResetOneOrAll) {
  timer->Init(2);
  timer->Configure(1, 1000);
  timer->Configure(2, 1000);
  Frame(10);
  timer->Reset(2);
  EXPECT_EQ(State().TimerTable[1].Elapsed, 10);
  EXPECT_EQ(State().TimerTable[2].Elapsed, 0);
  timer->Reset();
  EXPECT_EQ(State().TimerTable[1].Elapsed, 0);
}

TEST_F(Timers, IndexesOutsideTheTableRaiseError9) {
  timer->Init(3);
  for (int32_t bad : {-1, 101, 5000}) {
    try {
      timer->Check(bad);
      // Reached only when Check returns without throwing; the loop still goes on to the other
      // indexes.
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), err::SubscriptOutOfRange);
    }
    EXPECT_THROW(timer->Enabled(bad, true), Error);
    EXPECT_THROW(timer->Reset(bad), Error);
  }
}

}  // namespace
}  // namespace kwz
