// The built program ended by SIGTERM at points of its start-up and of its play: it ends
// in order within a second (exit code 0, the settings saved, nothing left unpacked), and
// a second signal right after the first ends it at once. Real time, as a signal comes
// from outside; on SDL's dummy video driver, whose start-up runs the same steps as a
// real display's (unpacking, device start with its warm-up frames, loading the title).
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <chrono>
#include <thread>

#include "ProgramProcess.h"
#include "Settings.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct EndSignalProgram : testing::Test {
  void SetUp() override {
    if (!test::ProgramBuilt()) GTEST_SKIP() << "the program is not built";
    test::CopyProgram(dir.path(), true);
  }

  // Starts the program and returns once its handlers are in place: it opens its error
  // log right after installing them. 0 when it never got there.
  pid_t Start() {
    std::filesystem::remove(dir / "game/errors.log");
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, (dir / "game").c_str(), IN_CREATE);
    started = Steady::now();
    const pid_t child = test::StartProcess({(dir / "vantorel").string()},
                                           test::EnvironmentWithout({"KWZ_VIRTUAL_CLOCK"}),
                                           (dir / "stderr.txt").string());
    bool ready = false;
    alignas(inotify_event) char buffer[4096];
    pollfd events{watch, POLLIN, 0};
    while (child != 0 && !ready && ::poll(&events, 1, 10000) > 0) {
      const ssize_t n = ::read(watch, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        ready = ready || (e->len > 0 && std::string(e->name) == "errors.log");
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    ::close(watch);
    if (child != 0 && !ready) test::WaitForEnd(child, 0);
    return ready ? child : 0;
  }

  // What an orderly end leaves: valid settings, each media folder with its archive only,
  // no temporary file anywhere.
  void ExpectOrderlyEnd() {
    const SettingsRead settings = ReadSettings(dir / "game/data/game.dat");
    EXPECT_EQ(settings.Problem, "");
    for (const char* folder : {"game/images", "game/levels", "game/sounds"}) {
      std::vector<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(dir / folder)) names.push_back(e.path().filename().string());
      ASSERT_EQ(names.size(), 1u) << folder << " holds " << names.size() << " files, " << names.front();
      EXPECT_EQ(std::filesystem::path(names.front()).extension(), ".pak");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
  }

  kwz::test::TempDir dir;
  Steady::time_point started;
};

TEST_F(EndSignalProgram, EndsInOrderWithinASecondWhereverItIs) {
  for (const int afterMs : {100, 400, 1000}) {
    SCOPED_TRACE("SIGTERM " + std::to_string(afterMs) + " ms after launch");
    const pid_t child = Start();
    ASSERT_NE(child, 0) << kwz::test::ReadFile(dir / "stderr.txt");
    std::this_thread::sleep_until(started + milliseconds(afterMs));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    const std::optional<int> status = test::WaitForEnd(child, 1000);
    ASSERT_TRUE(status.has_value()) << "still running a second after the signal";
    ASSERT_TRUE(WIFEXITED(*status)) << kwz::test::ReadFile(dir / "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    ExpectOrderlyEnd();
    EXPECT_EQ(kwz::test::ReadFile(dir / "game/errors.log"), "");
  }
}

// A second signal, of another kind so that the two cannot merge into one, ends the
// program at once by that signal; what it leaves behind goes at the next start.
TEST_F(EndSignalProgram, ASecondSignalEndsItAtOnceAndTheNextStartCleansUp) {
  for (const int afterMs : {100, 400}) {
    SCOPED_TRACE(std::to_string(afterMs) + " ms after launch");
    const pid_t child = Start();
    ASSERT_NE(child, 0) << kwz::test::ReadFile(dir / "stderr.txt");
    std::this_thread::sleep_until(started + milliseconds(afterMs));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    ASSERT_EQ(::kill(child, SIGINT), 0);
    const std::optional<int> status = test::WaitForEnd(child, 1000);
    ASSERT_TRUE(status.has_value()) << "still running a second after two signals";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "exit code " << WEXITSTATUS(*status);
  }
  const pid_t child = Start();
  ASSERT_NE(child, 0);
  std::this_thread::sleep_until(started + milliseconds(1000));
  ASSERT_EQ(::kill(child, SIGHUP), 0);
  const std::optional<int> status = test::WaitForEnd(child, 1000);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectOrderlyEnd();
}

}  // namespace
}  // namespace vantorel
