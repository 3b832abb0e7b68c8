#pragma once
// For a test of something that must never wait (a named pipe or a device where a file
// should be): when the guarded code has not returned within its seconds, the test program
// says what hung and ends with a failure, instead of waiting for ctest's timeout. The
// alarm interrupts a blocked open or read as well.
// What it says goes where standard error went when the guard was armed, the run's output,
// even when the guarded code has captured standard error since (GoogleTest's
// CaptureStderr, whose file would hold the words and be left behind in the temporary
// folder): the capture's file is removed.
#include <fcntl.h>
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
    Output() = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    struct sigaction act {};
    act.sa_handler = &Fire;
    ::sigaction(SIGALRM, &act, &old_);
    ::alarm(seconds);
  }
  ~HangGuard() {
    ::alarm(0);
    ::sigaction(SIGALRM, &old_, nullptr);
    if (Output() >= 0) ::close(Output());
    Output() = -1;
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static constexpr size_t MessageBytes = 512;
  static char* Message() {
    static char message[MessageBytes];
    return message;
  }
  // Standard error as it was when the guard was armed; the handler has no other way to
  // reach it.
  static int& Output() {
    static int output = -1;
    return output;
  }
  // Only what a signal handler may call.
  static void Fire(int) {
    RemoveCaptureFile();
    const char* text = Message();
    [[maybe_unused]] const ssize_t n = ::write(Output() >= 0 ? Output() : STDERR_FILENO, text, std::strlen(text));
    ::_exit(1);
  }
  // GoogleTest captures into a file of the temporary folder named so.
  static void RemoveCaptureFile() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/fd/2", path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    constexpr char Capture[] = "gtest_captured_stream.";
    if (slash != nullptr && std::strncmp(slash + 1, Capture, sizeof Capture - 1) == 0) ::unlink(path);
  }

  struct sigaction old_ {};
};

}  // namespace kwz::test
