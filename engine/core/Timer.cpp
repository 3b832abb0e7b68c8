/*
 * Counts milliseconds for up to 100 interval timers in the shared engine state. Init sets how many
 * are in use, Configure arms one, AdvanceTimers adds the time passed, and Check reports a due
 * timer and restarts it. Nothing counts between calls to AdvanceTimers, so a timer can come due
 * only after one.
 */
#include <kwz210/Timer.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TimerTable.h"

namespace kwz {

namespace {
TimerEntry& Entry(int32_t index) {
  if (index < 0 || index > 100) Raise(err::SubscriptOutOfRange, "Timer");
  return State().TimerTable[static_cast<size_t>(index)];
}
}  // namespace

void Timer::Enabled(int32_t Index, bool value) {
  TimerEntry& t = Entry(Index);
  if (value) {
    // AdvanceTimers also counts for disabled timers, so enabling has to clear what built up
    // meanwhile.
    t.Elapsed = 0;
    t.Enabled = 1;
  } else {
    t.Enabled = 0;
  }
}

bool Timer::Enabled(int32_t Index) { return Entry(Index).Enabled == 1; }

void Timer::Configure(int32_t Index, int32_t IntervalMS, bool Enabled) {
  CoreState& s = State();
  // An index above the count falls on the last timer: with 10 in use, 15 configures timer 10.
  int32_t i = std::min(Index, s.TimerCount);
  if (i < 1) i = 1;
  TimerEntry& t = Entry(i);
  t.Elapsed = 0;
  t.Enabled = Enabled ? 1 : 0;
  t.Interval = IntervalMS;
  s.TimerLastTick = static_cast<uint32_t>(GetTimeMs());
}

bool Timer::Check(int32_t Index) {
  TimerEntry& t = Entry(Index);
  if (t.Enabled == 0) return false;
  if (t.Elapsed < t.Interval) return false;
  // The excess is dropped: an Interval of 100 reached at 130 restarts from 0, not from 30.
  t.Elapsed = 0;
  return true;
}

void Timer::Init(int32_t TotalTimers) {
  CoreState& s = State();
  s.TimerCount = std::clamp(TotalTimers, 0, 100);
  for (int32_t i = 1; i <= s.TimerCount; ++i) s.TimerTable[static_cast<size_t>(i)] = TimerEntry{};
  s.TimerLastTick = static_cast<uint32_t>(GetTimeMs());
}

void Timer::Reset(int32_t ThisIndexOnly) {
  CoreState& s = State();
  if (ThisIndexOnly == 0) {
    for (int32_t i = 1; i <= s.TimerCount; ++i) s.TimerTable[static_cast<size_t>(i)].Elapsed = 0;
  } else {
    Entry(ThisIndexOnly).Elapsed = 0;
  }
}

void AdvanceTimers() {
  CoreState& s = State();
  if (s.TimerCount == 0) return;
  const auto now = static_cast<uint32_t>(GetTimeMs());
  // The clock is read by difference, so its wrap is harmless; the sums stop at the Long's
  // largest value instead of wrapping after 24.8 days, and a timer that has waited that
  // long stays due.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  s.TimerElapsed = static_cast<int32_t>(std::min<int64_t>(now - s.TimerLastTick, kMax));
  s.TimerLastTick = now;
  for (int32_t i = 1; i <= s.TimerCount; ++i) {
    int32_t& elapsed = s.TimerTable[static_cast<size_t>(i)].Elapsed;
    elapsed = static_cast<int32_t>(std::min<int64_t>(int64_t{elapsed} + s.TimerElapsed, kMax));
  }
}

}  // namespace kwz
