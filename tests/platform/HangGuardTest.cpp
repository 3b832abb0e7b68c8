// The tests' hang guard: a guarded test that hangs ends, and what hung is said in the
// run's output, also when the test had standard error captured at the time (the
// capture's file, in the temporary folder, is not left behind).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/HangGuard.h"

namespace kwz::test {
namespace {

// How a child that hung under its guard ended, what it said on its standard error (the
// run's output as the parent reads it), and the file it captured standard error into.
struct HungChild {
  std::string said;
  bool exited = false;
  int code = -1;
  std::string captureFile;
};

// The file that GoogleTest captures standard error into (always in /tmp on Linux), told
// by the child on a line of its own.
constexpr char HangGuardTestCaptureLine[] = "capturing into ";

std::string CaptureFileTold(const std::string& said) {
  const size_t at = said.find(HangGuardTestCaptureLine);
  if (at == std::string::npos) return "";
  const size_t from = at + sizeof HangGuardTestCaptureLine - 1;
  return said.substr(from, said.find('\n', from) - from);
}

// Bounds the parent's wait: a guard that never fires would hang the parent too.
constexpr int HangGuardTestWaitMs = 30000;

// A child that arms a guard of one second, captures standard error or not, and waits for
// ever.
HungChild RunHungChild(bool captured) {
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDERR_FILENO);
    const HangGuard guard(1, "a test that never returns");
    if (captured) {
      testing::internal::CaptureStderr();
      char file[4096];
      const ssize_t length = ::readlink("/proc/self/fd/2", file, sizeof file);
      const size_t named = length > 0 ? static_cast<size_t>(length) : 0;
      const std::string told = std::string(HangGuardTestCaptureLine) + std::string(file, named) + "\n";
      [[maybe_unused]] const ssize_t n = ::write(output[1], told.data(), told.size());
    }
    for (;;) ::pause();
  }
  ::close(output[1]);
  HungChild result;
  pollfd ready{output[0], POLLIN, 0};
  char buffer[512];
  while (child > 0 && ::poll(&ready, 1, HangGuardTestWaitMs) == 1) {
    const ssize_t got = ::read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.said.append(buffer, static_cast<size_t>(got));
  }
  ::close(output[0]);
  if (child <= 0) return result;
  ::kill(child, SIGKILL);  // gone already unless its guard failed it
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exited = true;
    result.code = WEXITSTATUS(status);
  }
  result.captureFile = CaptureFileTold(result.said);
  return result;
}

TEST(HangGuardTest, AHungTestEndsAndSaysWhatHungInTheRunsOutputAndLeavesNoFile) {
  for (const bool captured : {false, true}) {
    SCOPED_TRACE(captured ? "standard error captured" : "standard error as it was");
    const HungChild child = RunHungChild(captured);
    EXPECT_TRUE(child.exited) << "the guard did not end the child";
    EXPECT_EQ(child.code, 1);
    EXPECT_NE(child.said.find("Hung for 1 s: a test that never returns"), std::string::npos) << child.said;
    if (!captured) continue;
    ASSERT_NE(child.captureFile.find("gtest_captured_stream."), std::string::npos) << child.said;
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(child.captureFile, error)) << "left behind: " << child.captureFile;
    std::filesystem::remove(child.captureFile, error);
  }
}

}  // namespace
}  // namespace kwz::test
