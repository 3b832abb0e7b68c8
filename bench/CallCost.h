#pragma once
// What one call costs: on the wall clock, in the calling thread's processor time, and in
// the whole process's (the threads it hands work to included), in milliseconds; and the
// most of each over many calls.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace kwz::bench {

struct CallCost {
  double wall = 0, thread = 0, process = 0;

  void TakeMost(const CallCost& c) {
    wall = std::max(wall, c.wall);
    thread = std::max(thread, c.thread);
    process = std::max(process, c.process);
  }
  void Add(const CallCost& c) {
    wall += c.wall;
    thread += c.thread;
    process += c.process;
  }
};

inline double CpuMilliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F>
CallCost CostOf(F&& f) {
  const auto wall = std::chrono::steady_clock::now();
  const double thread = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID), process = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  std::forward<F>(f)();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
          CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - thread, CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process};
}

// The three as counters: `name` on the wall clock, `name`_cpu in the calling thread's
// processor time, `name`_process_cpu in the process's.
inline void ReportCost(benchmark::State& state, const std::string& name, const CallCost& c) {
  state.counters[name] = c.wall;
  state.counters[name + "_cpu"] = c.thread;
  state.counters[name + "_process_cpu"] = c.process;
}

}  // namespace kwz::bench
