#pragma once
// Runs a piece of work in a child process and measures how far its resident memory rose
// above what it held when the work began: the kernel's own high-water mark, so every
// page that any code touches counts, C libraries' malloc included, under AddressSanitizer
// as well. Nothing is capped, so a refusal cannot come from an allocation made to fail.
// A watchdog ends the child once it has passed the limit, so that a reader that does
// allocate for a hostile claim fails the test at once rather than filling the machine.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace kwz::test {

namespace peak_resident {

inline int64_t baseline = 0;
inline int64_t limit = 0;
inline int64_t pageBytes = 4096;
constexpr int kOverLimit = 5, kNoReset = 6, kWorkFailed = 3, kThrew = 2;

// The resident bytes now, from /proc/self/statm (async-signal-safe: raw reads only).
inline int64_t ResidentNow() {
  const int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return -1;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  int64_t fields[2] = {0, 0};
  int field = 0;
  for (ssize_t i = 0; i < n && field < 2; ++i) {
    if (text[i] == ' ') {
      ++field;
    } else {
      fields[field] = fields[field] * 10 + (text[i] - '0');
    }
  }
  return fields[1] * pageBytes;
}

inline void Watch(int) {
  if (ResidentNow() - baseline > limit) ::_exit(kOverLimit);
}

// Restarts the high-water mark at the resident size now: a forked child inherits its
// parent's, which would hide what the work itself took.
inline bool ResetHighWater() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "5", 1) == 1;
  ::close(fd);
  return ok;
}

}  // namespace peak_resident

// How far the child's resident memory rose while `work` ran, and whether it returned true
// within the limit.
struct PeakRun {
  bool ok = false;
  int64_t growth = -1;  // bytes; -1 when it could not be measured
};

inline PeakRun RunMeasuringPeak(int64_t limitBytes, const std::function<bool()>& work) {
  namespace pr = peak_resident;
  int report[2];
  if (::pipe(report) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::close(report[0]);
    pr::pageBytes = ::sysconf(_SC_PAGESIZE);
    pr::limit = limitBytes;
    if (!pr::ResetHighWater()) ::_exit(pr::kNoReset);
    pr::baseline = pr::ResidentNow();
    if (::write(report[1], &pr::baseline, sizeof pr::baseline) != sizeof pr::baseline) ::_exit(pr::kNoReset);
    ::close(report[1]);
    struct sigaction watch {};
    watch.sa_handler = pr::Watch;
    watch.sa_flags = SA_RESTART;
    ::sigaction(SIGALRM, &watch, nullptr);
    const itimerval every2ms{{0, 2000}, {0, 2000}};
    ::setitimer(ITIMER_REAL, &every2ms, nullptr);
    bool ok = false;
    try {
      ok = work();
    } catch (...) {
      ::_exit(pr::kThrew);
    }
    ::_exit(ok ? 0 : pr::kWorkFailed);
  }
  ::close(report[1]);
  int64_t baseline = -1;
  if (::read(report[0], &baseline, sizeof baseline) != sizeof baseline) baseline = -1;
  ::close(report[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return {};
  PeakRun run;
  if (baseline >= 0) run.growth = int64_t{usage.ru_maxrss} * 1024 - baseline;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.growth >= 0 && run.growth <= limitBytes;
  return run;
}

}  // namespace kwz::test
