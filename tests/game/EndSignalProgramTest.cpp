// The built program ended by SIGTERM at points of its start-up and of its play: it ends
// in order within a second (exit code 0, the settings saved, nothing left unpacked), and
// a second signal right after the first ends it at once. Real time, as a signal comes
// from outside; on SDL's dummy video driver, whose start-up runs the same steps as a
// real display's (unpacking, device start with its warm-up frames, loading the title).
//
// "Within a second" is the program's own time: on a loaded machine a ready process may
// stand in the run queue for a long while, which says nothing of the program. So the time
// from the signal to the end is taken less the time the program's main thread spent
// waiting for a processor meanwhile, as the scheduler counts it; the wall clock only
// guards against a hang.
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ProgramProcess.h"
#include "Settings.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Longer than any orderly end takes however loaded the machine: past it the program hangs.
constexpr milliseconds HangGuard(30000);
// What the program itself may take to end, signal to exit.
constexpr milliseconds OwnTimeToEnd(1000);

// The time pid's main thread has spent ready to run but waiting for a processor, from the
// scheduler's statistics; the kernel keeps them for a process that has ended and is not
// yet reaped. Zero where the kernel keeps none, which leaves the whole wall-clock time.
nanoseconds RunQueueWait(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long onProcessor = 0, waiting = 0;
  in >> onProcessor >> waiting;
  return nanoseconds(in ? waiting : 0);
}

struct EndAfterSignals {
  std::optional<int> Status;  // none: still running at the hang guard, then killed
  milliseconds Wall{0};
  milliseconds Own{0};  // Wall less the time the program waited for a processor
};

// Sends the signals to child, one right after the other, and waits for its end.
EndAfterSignals SignalAndWaitForEnd(pid_t child, std::initializer_list<int> signals) {
  EndAfterSignals end;
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  const nanoseconds waitedBefore = RunQueueWait(child);
  const auto sent = Steady::now();
  for (const int signal : signals) EXPECT_EQ(::kill(child, signal), 0);
  pollfd ended{process, POLLIN, 0};
  const bool done = process >= 0 && ::poll(&ended, 1, static_cast<int>(HangGuard.count())) == 1;
  end.Wall = std::chrono::duration_cast<milliseconds>(Steady::now() - sent);
  if (done) {
    end.Own = end.Wall - std::chrono::duration_cast<milliseconds>(RunQueueWait(child) - waitedBefore);
  }
  if (process >= 0) ::close(process);
  // Reaps the ended program, or kills and reaps a hung one.
  end.Status = test::WaitForEnd(child, 0);
  if (!done) end.Status.reset();
  return end;
}

struct EndSignalProgram : testing::Test {
  void SetUp() override {
    if (!test::ProgramBuilt()) GTEST_SKIP() << test::ProgramMissing();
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
    const EndAfterSignals end = SignalAndWaitForEnd(child, {SIGTERM});
    ASSERT_TRUE(end.Status.has_value()) << "still running " << HangGuard.count() << " ms after the signal";
    EXPECT_LT(end.Own.count(), OwnTimeToEnd.count()) << "ended " << end.Wall.count() << " ms after the signal";
    const int status = *end.Status;
    ASSERT_TRUE(WIFEXITED(status)) << kwz::test::ReadFile(dir / "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
    const EndAfterSignals end = SignalAndWaitForEnd(child, {SIGTERM, SIGINT});
    ASSERT_TRUE(end.Status.has_value()) << "still running " << HangGuard.count() << " ms after two signals";
    EXPECT_LT(end.Own.count(), OwnTimeToEnd.count()) << "ended " << end.Wall.count() << " ms after two signals";
    ASSERT_TRUE(WIFSIGNALED(*end.Status)) << "exit code " << WEXITSTATUS(*end.Status);
  }
  const pid_t child = Start();
  ASSERT_NE(child, 0);
  std::this_thread::sleep_until(started + milliseconds(1000));
  const EndAfterSignals end = SignalAndWaitForEnd(child, {SIGHUP});
  ASSERT_TRUE(end.Status.has_value());
  EXPECT_LT(end.Own.count(), OwnTimeToEnd.count()) << "ended " << end.Wall.count() << " ms after the signal";
  EXPECT_TRUE(WIFEXITED(*end.Status) && WEXITSTATUS(*end.Status) == 0);
  ExpectOrderlyEnd();
}

}  // namespace
}  // namespace vantorel
