// The built program and the folder of its files, as a player meets them: a run killed
// with SIGKILL and the player's own files put into the media folders afterwards, a second
// game started on the folder of a running one, and a disk that is full from the start.
// On SDL's dummy video driver, in real time: the program waits for no test.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>

#include <map>

#include "ProgramProcess.h"
#include "Settings.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;
using kwz::test::WriteFile;

// Generous: under a loaded machine (or a sanitizer build) a start takes seconds.
constexpr int WaitMs = 30000;

// A wait on a pipe this long is a game held by a pipe where a file should be.
constexpr int PipeWaitMs = 2000;
// What follows the device's start takes milliseconds: a few seconds is generous.
constexpr int StepMs = 5000;

// The engine logs this once the device is up: the unpack is over by then, and the game
// writes no file again before its end.
constexpr const char* StartedLine = "Initializing Direct Input";

const char* const MediaFolders[] = {"game/images", "game/levels", "game/sounds"};

struct GameFolderProgram : testing::Test {
  void SetUp() override {
    if (!test::ProgramBuilt()) GTEST_SKIP() << test::ProgramMissing();
    test::CopyProgram(dir.path(), true);
  }

  void TearDown() override {
    for (const pid_t child : started) test::EndIfRunning(child);
  }

  pid_t Start(const std::string& errors) {
    return Started(test::StartProcess({(dir / "vantorel").string()},
                                      test::EnvironmentWithout({"KWZ_VIRTUAL_CLOCK"}), (dir / errors).string()));
  }

  pid_t Started(pid_t child) {
    started.push_back(child);
    return child;
  }

  // Waits until the engine log of this start says the device is up; false when the
  // child ended first or the time ran out.
  bool WaitUntilStarted(pid_t child) {
    const bool done = WaitUntilSaid(child, dir / "data.log", StartedLine, logStart);
    logStart = ReadFile(dir / "data.log").size();
    return done;
  }

  // Waits until file holds text after its first `from` bytes; false when the child ended
  // first, when it has waited on a pipe for PipeWaitMs (hung says so), or when waitMs
  // have passed.
  bool WaitUntilSaid(pid_t child, const std::filesystem::path& file, const std::string& text, size_t from = 0,
                     int waitMs = WaitMs) {
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, file.parent_path().c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
    const auto said = [&] { return ReadFile(file).find(text, from) != std::string::npos; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Since when the child waits on a pipe; the epoch while it does not.
    std::chrono::steady_clock::time_point onPipeSince{};
    alignas(inotify_event) char buffer[4096];
    bool done = said();
    while (!done && std::chrono::steady_clock::now() < end) {
      pollfd events{watch, POLLIN, 0};
      if (::poll(&events, 1, 100) > 0 && ::read(watch, buffer, sizeof buffer) < 0) break;
      done = said();
      int status = 0;
      if (!done && ::waitpid(child, &status, WNOHANG) == child) break;
      const std::string on = test::PipeWait(child);
      if (on.empty()) {
        onPipeSince = {};
      } else if (onPipeSince == std::chrono::steady_clock::time_point{}) {
        onPipeSince = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - onPipeSince > std::chrono::milliseconds(PipeWaitMs)) {
        hung = "the game has waited on a pipe for " + std::to_string(PipeWaitMs) + " ms (" + on + ")";
        break;
      }
    }
    ::close(watch);
    return done;
  }

  // Ends a running game with SIGTERM and returns its wait status.
  std::optional<int> EndInOrder(pid_t child, int waitMs = WaitMs) {
    if (::kill(child, SIGTERM) != 0) return std::nullopt;
    return test::WaitForEnd(child, waitMs);
  }

  // Every file under the folder with its bytes, the test's own standard error files left
  // out.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
      const std::string name = e.path().lexically_relative(dir.path()).string();
      if (e.is_regular_file() && !name.starts_with("stderr")) files[name] = ReadFile(e.path());
    }
    return files;
  }

  // The names in a media folder, sorted.
  std::vector<std::string> Names(const char* folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  kwz::test::TempDir dir;
  size_t logStart = 0;
  std::string hung;  // why a wait gave up early
  std::vector<pid_t> started;  // ended at the latest when the test ends
};

std::string Said(int status) {
  return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                           : "signal " + std::to_string(WTERMSIG(status));
}

// A run killed after its unpack leaves the archives' files; the player then puts files of
// their own beside them, named as the player likes. The next start is not held up by the
// killed run, deletes only what that run unpacked, and its orderly end only what it
// unpacked itself: every file of the player's stays.
TEST_F(GameFolderProgram, AKilledRunsLeftoversGoAndThePlayersFilesStay) {
  const pid_t killed = Start("stderr-killed.txt");
  ASSERT_NE(killed, 0);
  ASSERT_TRUE(WaitUntilStarted(killed)) << ReadFile(dir / "stderr-killed.txt");
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_TRUE(test::WaitForEnd(killed, WaitMs).has_value());
  ASSERT_TRUE(std::filesystem::exists(dir / "game/images/sprites.png")) << "nothing was unpacked";

  const std::map<std::string, std::string> players = {
      {"game/images/my-own.png", "a picture of the player's"},
      {"game/images/notes.txt", "notes"},
      {"game/levels/my\nlevel.dat", "a name with a line break"},
      {"game/sounds/my-own.wav", "a sound of the player's"},
      {"game/sounds/%41.mp3", "an escape's look"},
  };
  for (const auto& [name, text] : players) WriteFile(dir / name, text);

  const pid_t next = Start("stderr-next.txt");
  ASSERT_NE(next, 0);
  ASSERT_TRUE(WaitUntilStarted(next)) << ReadFile(dir / "stderr-next.txt");
  const std::optional<int> status = EndInOrder(next);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Said(*status), "exit 0") << ReadFile(dir / "stderr-next.txt");
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");

  for (const auto& [name, text] : players) EXPECT_EQ(ReadFile(dir / name), text) << name;
  EXPECT_EQ(Names("game/images"), (std::vector<std::string>{"my-own.png", "notes.txt", "vtgfx.pak"}));
  EXPECT_EQ(Names("game/levels"), (std::vector<std::string>{"my\nlevel.dat", "vtlvl.pak"}));
  EXPECT_EQ(Names("game/sounds"), (std::vector<std::string>{"%41.mp3", "my-own.wav", "vtsfx.pak"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
}

// After a killed run, a record the game did not write names files of the player's that no
// archive holds, in each media folder, the sounds folder being a link to a folder
// elsewhere; the player keeps files named like temporary ones, fresh and old, in every
// folder the game writes in. The next start deletes none of them, only the temporary
// files that the killed game wrote; its orderly end leaves the player's files as well.
TEST_F(GameFolderProgram, ARecordOrANameDeletesNothingOfThePlayers) {
  std::filesystem::rename(dir / "game/sounds", dir / "elsewhere");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "game/sounds");
  const pid_t killed = Start("stderr-killed.txt");
  ASSERT_NE(killed, 0);
  ASSERT_TRUE(WaitUntilStarted(killed)) << ReadFile(dir / "stderr-killed.txt");
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_TRUE(test::WaitForEnd(killed, WaitMs).has_value());

  // The killed run's record, with the player's names put into each of its folders.
  std::string record = ReadFile(dir / "game/unpacking.lst");
  ASSERT_NE(record.find("folder game/sounds\n"), std::string::npos) << record;
  for (const char* folder : MediaFolders) {
    const std::string line = "folder " + std::string(folder) + "\n";
    record.replace(record.find(line), line.size(), line + "file keep.png\nfile mysong.mp3\nfile mylevel.dat\n");
  }
  WriteFile(dir / "game/unpacking.lst", record);

  std::map<std::string, std::string> players;
  for (const char* folder : MediaFolders) {
    for (const char* name : {"keep.png", "mysong.mp3", "mylevel.dat"}) players[std::string(folder) + "/" + name] = name;
  }
  const std::vector<std::string> writeFolders{"", "game/", "game/data/", "game/images/", "game/levels/", "game/sounds/"};
  for (const auto& folder : writeFolders) {
    for (const char* name : {"sketch.tmp4242", "mylevel.tmp77777", "notes.tmp1", "mybackup.tmp123456789"}) {
      players[folder + name] = "the player's";
    }
  }
  for (const auto& [name, text] : players) WriteFile(dir / name, text);
  for (const auto& folder : writeFolders) {
    std::filesystem::last_write_time(dir / (folder + "notes.tmp1"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  // What the killed game was writing when it was killed.
  const std::string own = ".tmp" + std::to_string(killed);
  const std::vector<std::string> games{"game/unpacking.lst" + own, "game/data/game.dat" + own,
                                       "game/data/scores.dat" + own, "game/images/sprites.png" + own,
                                       "game/sounds/buttonclick.wav" + own};
  for (const auto& name : games) WriteFile(dir / name, "half written");

  const pid_t next = Start("stderr-next.txt");
  ASSERT_NE(next, 0);
  ASSERT_TRUE(WaitUntilStarted(next)) << ReadFile(dir / "stderr-next.txt");
  for (const auto& [name, text] : players) EXPECT_EQ(ReadFile(dir / name), text) << name;
  for (const auto& name : games) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  const std::optional<int> status = EndInOrder(next);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Said(*status), "exit 0") << ReadFile(dir / "stderr-next.txt");
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  for (const auto& [name, text] : players) EXPECT_EQ(ReadFile(dir / name), text) << name;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "game/sounds"));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/sounds/buttonclick.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/images/sprites.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
}

// A named pipe where the record or the settings should be: the game neither waits on it
// nor replaces it. It starts, says in errors.log which file it did not read and why, and
// one SIGTERM ends it in order; the pipe is left as it was.
TEST_F(GameFolderProgram, APipeWhereAFileShouldBeIsRefusedAndOneSignalEndsTheGame) {
  const struct {
    const char* file;
    const char* said;  // in errors.log once the game has read its settings
    int afterStartMs;  // how long after the device's start it may come
  } cases[] = {
      // The record is read before the device starts, the settings just after.
      {"game/unpacking.lst", "unpacking.lst was not read (not a regular file); it deletes nothing.", 0},
      {"game/data/game.dat", "game.dat was not read (not a regular file); the default settings are used.", StepMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path pipe = dir / c.file;
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const pid_t child = Start("stderr.txt");
    ASSERT_NE(child, 0);
    // A game held by the pipe is found within seconds, and so is a word that does not
    // come.
    hung.clear();
    ASSERT_TRUE(WaitUntilStarted(child)) << hung << ReadFile(dir / "stderr.txt");
    EXPECT_TRUE(WaitUntilSaid(child, dir / "game/errors.log", c.said, 0, c.afterStartMs))
        << hung << " errors.log: " << ReadFile(dir / "game/errors.log") << ReadFile(dir / "stderr.txt");
    const std::optional<int> status = EndInOrder(child, StepMs);
    ASSERT_TRUE(status.has_value()) << "one SIGTERM did not end it";
    EXPECT_EQ(Said(*status), "exit 0") << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(std::filesystem::symlink_status(pipe).type(), std::filesystem::file_type::fifo);
    for (const char* folder : MediaFolders) EXPECT_EQ(Names(folder).size(), 1u) << folder;
    std::filesystem::remove(pipe);
  }
  // The pipe in place of the settings is not replaced at the end either, and that is said.
  EXPECT_NE(ReadFile(dir / "game/errors.log").find("game.dat could not be written: not a regular file."),
            std::string::npos)
      << ReadFile(dir / "game/errors.log");
}

// A second game on the folder of a running one says so and ends at once, changing no
// file (not the logs, not the settings, not the media); the first plays on and ends in
// order.
TEST_F(GameFolderProgram, ASecondGameOnTheFolderEndsAtOnceAndChangesNothing) {
  const pid_t first = Start("stderr-first.txt");
  ASSERT_NE(first, 0);
  ASSERT_TRUE(WaitUntilStarted(first)) << ReadFile(dir / "stderr-first.txt");
  const auto before = Files();
  ASSERT_TRUE(before.count("game/images/sprites.png"));
  ASSERT_TRUE(before.count("game/sounds/buttonclick.wav"));

  const pid_t second = Start("stderr-second.txt");
  ASSERT_NE(second, 0);
  const std::optional<int> secondStatus = test::WaitForEnd(second, WaitMs);
  ASSERT_TRUE(secondStatus.has_value()) << "the second game runs on";
  EXPECT_EQ(Said(*secondStatus), "exit 1");
  const std::string said = ReadFile(dir / "stderr-second.txt");
  EXPECT_NE(said.find("Vantorel is already running with the files in " + dir.path().string()), std::string::npos)
      << said;
  EXPECT_EQ(Files(), before);

  int status = 0;
  EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first game has ended";
  const std::optional<int> firstStatus = EndInOrder(first);
  ASSERT_TRUE(firstStatus.has_value());
  EXPECT_EQ(Said(*firstStatus), "exit 0") << ReadFile(dir / "stderr-first.txt");
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  for (const char* folder : MediaFolders) EXPECT_EQ(Names(folder).size(), 1u) << folder;
  EXPECT_EQ(ReadSettings(dir / "game/data/game.dat").Problem, "");
}

// Every write fails from the start: the game ends (it has no pictures) and says why on
// standard error, each message there once errors.log has refused it, the last one (the
// settings that could not be saved) included; the folder is left as it was: no engine
// log, no empty or temporary file, no record.
TEST_F(GameFolderProgram, ADiskFullFromTheStartSaysWhyAndLeavesNothing) {
  std::filesystem::remove(dir / "game/errors.log");
  const auto before = Files();
  int errors = -1;
  // Full screen: a window's exit picture would wait for a click.
  const pid_t child = Started(test::StartProcessOnFullDisk(
      {(dir / "vantorel").string(), "Windowed=NO;"}, test::EnvironmentWithout({"KWZ_VIRTUAL_CLOCK"}), errors));
  ASSERT_NE(child, 0);
  const std::string said = test::ReadToEnd(errors, WaitMs);
  const std::optional<int> status = test::WaitForEnd(child, WaitMs);
  ASSERT_TRUE(status.has_value()) << said;
  EXPECT_EQ(Said(*status), "exit 1") << said;
  const std::string log = (dir / "game/errors.log").string();
  EXPECT_NE(said.find(log + " could not be written (File too large)"), std::string::npos) << said;
  EXPECT_NE(said.find("vtgfx.pak could not be unpacked: its files could not be written (File too large)"),
            std::string::npos)
      << said;
  const size_t texture = said.find("Texture: ");
  EXPECT_NE(texture, std::string::npos) << said;
  EXPECT_NE(said.find(" failed to load.", texture), std::string::npos) << said;
  EXPECT_NE(said.find("game.dat could not be written: File too large."), std::string::npos) << said;
  EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace vantorel
