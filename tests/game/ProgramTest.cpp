// The whole program, headless: the real engine, the generated archives, the virtual clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>

#include "BaseState.h"
#include <kwz210/Clock.h>
#include "EndSignals.h"
#include "SignalClock.h"
#include "Game.h"
#include <kwz210/Numbers.h>
#include "Program.h"
#include "TextureCache.h"
#include "ProgramFixture.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;
using kwz::test::ReadLines;
using kwz::test::TempDir;

TEST_F(ProgramFixture, RunsFromStartUpThroughTheTitleToAnOrderlyEnd) {
  Game game("", dir.path());
  bool unpackedWhenEntered = false;
  int draws = 0;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    EXPECT_EQ(code, TitleStateCode);
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      const std::string event = what;
      if (event == "entered") unpackedWhenEntered = std::filesystem::exists(dir / "game/images/sprites.png");
      if (event == "drawn") {
        draws = s.draws;
        if (s.draws == 3) PushQuit();  // the close request ends the loop after this frame
      }
      if (event == "destroyed") PushClick(20, 20);  // closes the exit picture
    });
  });

  EXPECT_EQ(Main(game), 0);
  EXPECT_TRUE(unpackedWhenEntered);
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  EXPECT_EQ(MediaFiles(), (std::vector<std::string>{"game/images/vtgfx.pak", "game/levels/vtlvl.pak",
                                                    "game/sounds/vtsfx.pak"}));
}

TEST_F(ProgramFixture, ImageThatWillNotLoadEndsTheGameInOrder) {
  std::filesystem::remove(dir / "game/data/game.dat");
  Game game("Windowed=NO;", dir.path());
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      if (std::string(what) == "drawn" && s.draws == 2) g.TextureCache->Texture("no-such-picture.png");
    });
  });

  EXPECT_EQ(Main(game), 1);
  EXPECT_FALSE(game.Windowed);
  const auto lines = ReadLines(dir / "game/errors.log");
  ASSERT_GE(lines.size(), 8u);
  EXPECT_NE(lines[0].find("game.dat is missing"), std::string::npos);
  EXPECT_EQ(lines[4], "Handled Error Occurred in cTextures.GetTexture");
  EXPECT_EQ(lines[5], "Error Number: 76");
  EXPECT_EQ(lines[6], "Error: Texture: no-such-picture.png failed to load.");
  // The missing settings file comes back with the defaults, never as zeros.
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  EXPECT_EQ(MediaFiles().size(), 3u);
}

// Files with their size and time of writing, to show a folder untouched; the folder
// skip is left out.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> FilesOf(const std::filesystem::path& root,
                                                                                     const std::string& skip) {
  std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    if (e.is_regular_file() && !name.starts_with(skip + "/")) files[name] = {e.file_size(), e.last_write_time()};
  }
  return files;
}

// An installed game's folder is read-only: the game reads its archives and shipped
// settings there and writes everything else under the write folder that main picks.
TEST_F(ProgramFixture, WritesOnlyUnderTheWriteFolderWhenItIsApart) {
  kwz::test::WriteFile(dir / "game/data/game.dat", " 7 \r\n 80 \r\n 80 \r\n");
  const auto shipped = FilesOf(dir.path(), "home");
  const auto write = dir / "home/vantorel";
  Game game("", dir.path(), write);
  bool unpackedThere = false, unpackedHere = true;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      const std::string event = what;
      if (event == "entered") {
        unpackedThere = std::filesystem::exists(write / "game/images/sprites.png") &&
                        std::filesystem::exists(write / "game/levels/level1.dat");
        unpackedHere = std::filesystem::exists(dir / "game/images/sprites.png");
      }
      if (event == "drawn" && s.draws == 2) {
        g.MusicVolume = 42;
        PushQuit();
      }
      if (event == "destroyed") PushClick(20, 20);
    });
  });

  EXPECT_EQ(Main(game), 0);
  EXPECT_TRUE(unpackedThere);
  EXPECT_FALSE(unpackedHere);
  EXPECT_EQ(FilesOf(dir.path(), "home"), shipped);
  EXPECT_EQ(ReadFile(write / "game/errors.log"), "");
  EXPECT_NE(ReadFile(write / "data.log"), "");
  // The shipped settings were the start; the player's own are written apart from them.
  EXPECT_EQ(ReadFile(write / "game/data/game.dat"), " 7 \r\n 42 \r\n 80 \r\n");
  for (const char* folder : {"game/images", "game/levels", "game/sounds"}) {
    EXPECT_TRUE(std::filesystem::is_empty(write / folder)) << folder;
  }
}

// An ending signal during play ends the game in order at once: no exit picture waits for
// a click, the settings are saved and the unpacked media deleted.
class EndSignal : public ProgramFixture, public testing::WithParamInterface<int> {};

TEST_P(EndSignal, EndsTheGameInOrderWithoutTheExitPicture) {
  Game game("", dir.path());
  uint32_t endedAt = 0;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      const std::string event = what;
      if (event == "drawn" && s.draws == 2) {
        g.MusicVolume = 55;
        std::raise(GetParam());
      }
      if (event == "destroyed") {
        endedAt = kwz::CurrentClock().Now();
        PushClick(20, 20);  // an exit picture shown by mistake closes at once
      }
    });
  });

  EXPECT_EQ(Main(game), 0);
  // The signal ended that run only: an exit picture shown afterwards waits for its click.
  EXPECT_FALSE(EndSignalReceived());
  // The exit picture would have shown frames, and every frame takes virtual time.
  EXPECT_EQ(kwz::CurrentClock().Now(), endedAt);
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 55 \r\n 80 \r\n");
  EXPECT_EQ(MediaFiles(), (std::vector<std::string>{"game/images/vtgfx.pak", "game/levels/vtlvl.pak",
                                                    "game/sounds/vtsfx.pak"}));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT, SIGHUP));

// A signal while start-up loads the title ends it there: no frame is drawn, and the end
// is in order all the same.
TEST_F(ProgramFixture, ASignalDuringStartUpEndsItBeforeTheFirstFrame) {
  Game game("", dir.path());
  int draws = 0;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    std::raise(SIGTERM);
    g.MusicVolume = 44;
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState& s, const char* what) {
      if (std::string(what) == "drawn") draws = s.draws;
    });
  });
  EXPECT_EQ(Main(game), 0);
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 44 \r\n 80 \r\n");
  EXPECT_EQ(MediaFiles(), (std::vector<std::string>{"game/images/vtgfx.pak", "game/levels/vtlvl.pak",
                                                    "game/sounds/vtsfx.pak"}));
}

// The program's clock: its waits pace as the system clock's until an ending signal has
// come, and from then on none holds the program up.
TEST(SignalClock, WaitsEndOnceAnEndingSignalHasCome) {
  SignalClock clock;
  const EndSignals signals;
  uint32_t start = clock.Now();
  clock.WaitUntil(start + 20, {});
  EXPECT_GE(kwz::TickDiff(clock.Now(), start), 20);
  std::raise(SIGINT);
  start = clock.Now();
  clock.WaitUntil(start + 60000, [] {});
  clock.Sleep(60000);
  EXPECT_LT(kwz::TickDiff(clock.Now(), start), 1000);
}

TEST_F(ProgramFixture, FailedUnpackReachesTheErrorLogWithItsCause) {
  // A folder where the archive's first picture should go: the unpack cannot write it.
  std::filesystem::create_directories(dir / "game/images/sprites.png");
  Game game("Windowed=NO;", dir.path());
  testing::internal::CaptureStderr();
  EXPECT_EQ(Main(game), 1);  // the game cannot run without its pictures
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string log = ReadFile(dir / "game/errors.log");
  EXPECT_NE(log.find("Handled Error Occurred in Vantorel.UnpackMedia"), std::string::npos) << log;
  const std::string cause = "vtgfx.pak could not be unpacked: its files could not be written (Is a directory).";
  EXPECT_NE(log.find(cause), std::string::npos) << log;
  // The reason why the game ends so soon is on standard error too.
  EXPECT_NE(said.find(cause), std::string::npos) << said;
  // The engine's lines about it are in its own log, not in the media folders.
  for (const char* folder : {"game/images", "game/levels", "game/sounds"}) {
    EXPECT_FALSE(std::filesystem::exists(dir / folder / "data.log")) << folder;
  }
  EXPECT_NE(ReadFile(dir / "data.log").find("Error during file unpacking."), std::string::npos);
}

TEST_F(ProgramFixture, StaleTemporaryFilesOfAKilledRunAreRemovedAtStart) {
  const std::string dead = ".tmp999999999";  // no process has so large an id
  for (const char* file : {"game/data/game.dat", "game/data/scores.dat", "game/images/vtgfx.pak"}) {
    kwz::test::WriteFile(dir / (file + dead), "half");
  }
  kwz::test::WriteFile(dir / "game/data/notes.tmp", "the player's");
  Game game("Windowed=NO;", dir.path());
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&](WatchedState&, const char* what) {
      if (std::string(what) == "drawn") g.Running = false;
    });
  });
  EXPECT_EQ(Main(game), 0);
  for (const char* file : {"game/data/game.dat", "game/data/scores.dat", "game/images/vtgfx.pak"}) {
    EXPECT_FALSE(std::filesystem::exists(dir / (file + dead))) << file;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "game/data/notes.tmp"));
}

}  // namespace
}  // namespace vantorel
