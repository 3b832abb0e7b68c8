#pragma once
// Runs a piece of work in a child process that the kernel ends after a deadline, so that
// work that would wait for good (an open of a named pipe, which no signal ends) fails a
// test instead of hanging it.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kwz::test {

// True when `work` returns true in a child process within `seconds`.
inline bool FinishesWithin(unsigned seconds, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::alarm(seconds);  // SIGALRM's default action ends the child, whatever it waits on
    bool ok = false;
    try {
      ok = work();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kwz::test
