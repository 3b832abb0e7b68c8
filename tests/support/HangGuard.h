#pragma once
// For a test of something that must never wait (a named pipe or a device where a file
// should be): when the guarded code has not returned within its seconds, the test program
// says what hung and ends with a failure, instead of waiting for ctest's timeout. The
// alarm interrupts a blocked open or read as well.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace kwz::test {

class HangGuard {
 public:
  HangGuard(unsigned seconds, const std::string& what) {
    const std::string text = "\nHung for " + std::to_string(seconds) + " s: " + what + "\n";
    std::strncpy(Message(), text.c_str(), MessageBytes - 1);
    struct sigaction act {};
    act.sa_handler = &Fire;
    ::sigaction(SIGALRM, &act, &old_);
    ::alarm(seconds);
  }
  ~HangGuard() {
    ::alarm(0);
    ::sigaction(SIGALRM, &old_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static constexpr size_t MessageBytes = 512;
  static char* Message() {
    static char message[MessageBytes];
    return message;
  }
  // Only what a signal handler may call.
  static void Fire(int) {
    const char* text = Message();
    [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text));
    ::_exit(1);
  }

  struct sigaction old_ {};
};

}  // namespace kwz::test
