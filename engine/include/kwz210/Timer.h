#pragma once
// Up to 100 numbered millisecond interval timers that a client polls. The frame
// (Scene.Begin) advances them, so they only move while frames run.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Timer {
 public:
  explicit Timer(ServiceKey) {}

  // True restarts the count and switches the timer on; False switches it off (the count
  // goes on).
  void Enabled(int32_t Index, bool value);
  bool Enabled(int32_t Index);
  // Sets up one timer; an index beyond the timers in use is brought into 1..TimerCount.
  void Configure(int32_t Index, int32_t IntervalMS, bool Enabled = true);
  // True once the interval is reached; the count then starts again from 0.
  bool Check(int32_t Index);
  // Clears the table and puts TotalTimers (0..100) timers in use.
  void Init(int32_t TotalTimers);
  // 0 resets the count of every timer, any other index that timer's only.
  void Reset(int32_t ThisIndexOnly = 0);
};

}  // namespace kwz
