// A program on the engine that sets no signal handlers ends on SIGINT, SIGTERM and SIGHUP
// by the signal's default action wherever it is: at launch, while InitDevice starts the
// window, while frames run, while the engine ends. The engine leaves the process's
// signals to the program (SDL, asked, installs none), so nothing turns the signal into a
// close request that such a program never sees. The program's own alarm ends it after
// 20 s as SIGALRM; the wait for its end is only a guard against a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <string>

#include "game/ProgramProcess.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

constexpr int HangGuardMs = 30000;

enum class Moment { Launch, StartUp, Frames, Shutdown };

struct Case {
  Moment moment;
  const char* mode;    // the program's
  const char* marker;  // what it says there; none: at once
};

const Case Moments[] = {{Moment::Launch, "frames", nullptr},
                        {Moment::StartUp, "frames", "device"},
                        {Moment::Frames, "frames", "frames"},
                        {Moment::Shutdown, "end", "ending"}};

// Reads fd into text until a line marker is there or it ends; false when it did not come.
bool ReadUntil(int fd, std::string& text, const std::string& marker) {
  char buffer[256];
  while (text.find(marker + "\n") == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, HangGuardMs) <= 0) return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

class DefaultSignalEnd : public testing::TestWithParam<int> {};

TEST_P(DefaultSignalEnd, AProgramWithoutHandlersEndsByTheSignalWhereverItIs) {
  const int signal = GetParam();
  for (const Case& c : Moments) {
    SCOPED_TRACE(std::string("at ") + (c.marker ? c.marker : "launch"));
    test::TempDir dir;
    // The program's standard error through a pipe that has a name, read as it speaks.
    const std::string said = (dir / "said").string();
    ASSERT_EQ(::mkfifo(said.c_str(), 0600), 0) << std::strerror(errno);
    const int reader = ::open(said.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Its waits take no time; its frames are as many as it can run.
    auto env = vantorel::test::EnvironmentWithout({"KWZ_VIRTUAL_CLOCK", "KWZ_DISPLAY"});
    env.push_back("KWZ_VIRTUAL_CLOCK=16");
    const pid_t child = vantorel::test::StartProcess({KWZ_FRAME_LOOP, dir.str(), c.mode}, env, said);
    ASSERT_NE(child, 0);
    std::string text;
    const bool there = c.marker == nullptr || ReadUntil(reader, text, c.marker);
    ASSERT_EQ(::kill(child, signal), 0);
    const std::optional<int> status = vantorel::test::WaitForEnd(child, HangGuardMs);
    ::close(reader);
    ASSERT_TRUE(there) << "the program never said " << c.marker << ":\n" << text;
    ASSERT_TRUE(status.has_value()) << "still running " << HangGuardMs << " ms after the signal";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "exit code " << WEXITSTATUS(*status) << ":\n" << text;
    EXPECT_EQ(WTERMSIG(*status), signal) << strsignal(WTERMSIG(*status)) << ":\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, DefaultSignalEnd, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace kwz
