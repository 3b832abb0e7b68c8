// The limit on one input of a fuzz target, counted in the CPU time the process spends on
// it rather than in wall time. libFuzzer's own -timeout counts wall time, which a loaded
// machine stretches many times over: beside a parallel build, a legal picture at the
// limit on pixels took over a minute. CPU time hardly grows with load, and a loop that
// never ends spends it, so this limit tells a hang from a busy machine; libFuzzer's
// -timeout stays, set far higher, for a hang that waits without spending any.
//
// The linker sends libFuzzer's calls of the target here (--wrap), so every target runs
// under it unchanged. KWZ_FUZZ_CPU_SECONDS sets the limit; without it there is none. An
// input that passes it aborts on the fuzzing thread: libFuzzer reports a deadly signal
// with that thread's stack and keeps the input as a crash.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

timer_t limitTimer;
long limitSeconds = 0;
char message[128];  // written before any input runs: the handler only passes it on

void OverLimit(int) {
  (void)!::write(STDERR_FILENO, message, std::strlen(message));
  std::abort();
}

// The process's CPU clock, signalling the thread that runs the inputs.
bool StartClock() {
  const char* text = std::getenv("KWZ_FUZZ_CPU_SECONDS");
  limitSeconds = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  if (limitSeconds <= 0) return false;
  std::snprintf(message, sizeof message,
                "\n==fuzz== the input spent more than %ld s of CPU time (KWZ_FUZZ_CPU_SECONDS): a hang\n",
                limitSeconds);
  struct sigaction action {};
  action.sa_handler = OverLimit;
  ::sigaction(SIGXCPU, &action, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGXCPU;
  event._sigev_un._tid = ::gettid();
  if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &limitTimer) != 0) std::abort();
  return true;
}

void Arm(long seconds) {
  itimerspec spec{};
  spec.it_value.tv_sec = seconds;
  ::timer_settime(limitTimer, 0, &spec, nullptr);
}

}  // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool limited = StartClock();
  if (limited) Arm(limitSeconds);
  const int result = __real_LLVMFuzzerTestOneInput(data, size);
  if (limited) Arm(0);
  return result;
}
