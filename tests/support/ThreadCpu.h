#pragma once
// The processor time the calling thread spends on a call: what a frame pays for it,
// whatever the machine's load does to the wall clock.
#include <time.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace kwz::test {

// Under AddressSanitizer every allocation, FFmpeg's too, goes through its runtime, and the
// engine is built without optimisation: a call that allocates as it opens a file costs
// several times what it does in a release build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double SanitizerSlowdown = 4;
#else
inline constexpr double SanitizerSlowdown = 1;
#endif

inline double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Calls f and returns the calling thread's processor time it took, in milliseconds.
template <typename F>
double ThreadCpuMillisecondsOf(F&& f) {
  const double before = ThreadCpuMilliseconds();
  std::forward<F>(f)();
  return ThreadCpuMilliseconds() - before;
}

// The least of `tries` calls of f: what the call itself costs. On a machine whose cores are
// shared (hyperthreads, other processes on them), a thread's processor time for the same
// work stretches now and then by half or more; the least of a few calls does not.
template <typename F>
double LeastThreadCpuMillisecondsOf(int tries, F&& f) {
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i < tries; ++i) least = std::min(least, ThreadCpuMillisecondsOf(f));
  return least;
}

}  // namespace kwz::test
