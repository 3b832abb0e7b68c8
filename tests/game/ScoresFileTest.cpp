// The score file as the game keeps it: a file that does not read whole is never replaced
// before it is kept beside the new one, and errors.log says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <kwz210/ClassFactory.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include "Scores.h"
#include "core/CoreState.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;
using kwz::test::TempDir;
using kwz::test::WriteFile;

std::string Lines(int count, int firstScore = 900) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\"P" + std::to_string(i + 1) + "\"," + std::to_string(firstScore - 10 * i) + "\r\n";
  return text;
}

struct ScoresFile : testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir / "game/data");
    game.Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    game.Engine->Path(dir.str());
    game.Engine->Initialize();
    for (int32_t i = 1; i <= 10; ++i) game.Engine->Lib()->HighScoreSet(i, "", 0);
    game.OpenErrorLog();
  }
  void TearDown() override {
    game.Log().CloseErrorLog();
    game.Engine->Terminate();
    kwz::State().LogState = false;
    kwz::State().MediaPath.clear();
  }
  // A game's worth of the table: read at creation, saved at the end.
  void PlayOnce() {
    cScores scores(game);
    scores.AddToScore(5);
  }
  std::string ErrorLog() { return ReadFile(dir / "game/errors.log"); }

  TempDir dir;
  Game game{"", dir.path()};
  const std::filesystem::path file = dir / "game/data/scores.dat";
};

TEST_F(ScoresFile, DamagedFileIsKeptBesideTheNewOneAndLogged) {
  const struct {
    const char* what;
    std::string text;
    const char* cause;
  } cases[] = {
      {"five lines", Lines(5), "it holds 5 of its 10 lines"},
      {"random bytes", std::string("\x01\xff\"\x00,\x7f zz\n\x80", 12), "of its 10 lines"},
      {"over 64 KiB", Lines(10) + std::string(70000, ' '), "more than a score file can"},
      {"score too large", "\"BIG\",99999999999\r\n" + Lines(9), "a whole score up to 9999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "game/data/scores.dat.bad");
    WriteFile(file, c.text);
    game.OpenErrorLog();
    PlayOnce();
    EXPECT_EQ(ReadFile(dir / "game/data/scores.dat.bad"), c.text);
    // The new file is a whole table again, which reads without a complaint.
    EXPECT_TRUE(game.Engine->Lib()->HighScoreRead(file.string()));
    const std::string log = ErrorLog();
    EXPECT_NE(log.find("Handled Error Occurred in cScores.Initialize"), std::string::npos) << log;
    EXPECT_NE(log.find(file.string() + " is damaged: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.cause), std::string::npos) << log;
    EXPECT_NE(log.find("kept as " + file.string() + ".bad;"), std::string::npos) << log;
  }
}

// A failing write, in each order that matters: the copy to .bad, the new table, both.
// A folder standing on the writer's temporary name makes that write fail as a full disk
// would, anywhere and for any user. In no order is the damaged file lost, and a later
// save that succeeds keeps it once only.
TEST_F(ScoresFile, AFailedWriteNeverLosesTheDamagedFile) {
  const std::string damaged = Lines(4);
  const auto bad = dir / "game/data/scores.dat.bad";
  const auto copyTemp = kwz::platform::AtomicTempName(bad);
  const auto tableTemp = kwz::platform::AtomicTempName(file);
  const struct {
    const char* what;
    bool copyFails, tableFails;
    const char* logged;
  } cases[] = {
      {"copy fails", true, false, "could not be kept as "},
      {"new table fails", false, true, "could not be written anew (Is a directory)"},
      {"both fail", true, true, "could not be kept as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(bad);
    WriteFile(file, damaged);
    if (c.copyFails) std::filesystem::create_directory(copyTemp);
    if (c.tableFails) std::filesystem::create_directory(tableTemp);
    game.OpenErrorLog();
    PlayOnce();
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_EQ(std::filesystem::exists(bad), !c.copyFails);
    if (!c.copyFails) {
      EXPECT_EQ(ReadFile(bad), damaged);
    }
    const std::string log = ErrorLog();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find("Is a directory"), std::string::npos) << log;

    // The next run, with room again, keeps the damaged file once and writes a whole table.
    std::filesystem::remove(copyTemp);
    std::filesystem::remove(tableTemp);
    game.OpenErrorLog();
    PlayOnce();
    EXPECT_EQ(ReadFile(bad), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/data/scores.dat.bad1"));
    EXPECT_TRUE(game.Engine->Lib()->HighScoreRead(file.string()));
    EXPECT_NE(ErrorLog().find("is written anew"), std::string::npos) << ErrorLog();
  }
}

// A whole table or the settings that cannot be written stay as they were, and the log
// names the cause.
TEST_F(ScoresFile, AFailedWriteOfAWholeFileKeepsItAndNamesTheCause) {
  WriteFile(file, Lines(10));
  std::filesystem::create_directory(kwz::platform::AtomicTempName(file));
  PlayOnce();
  EXPECT_EQ(ReadFile(file), Lines(10));
  EXPECT_NE(ErrorLog().find("Path to file " + file.string() + " could not be written: Is a directory."),
            std::string::npos)
      << ErrorLog();

  const auto settings = dir / "game/data/game.dat";
  WriteFile(settings, " 3 \r\n 50 \r\n 60 \r\n");
  std::filesystem::create_directory(kwz::platform::AtomicTempName(settings));
  game.LoadGameData();
  game.HighestLevel = 4;
  game.SaveGameData();
  EXPECT_EQ(ReadFile(settings), " 3 \r\n 50 \r\n 60 \r\n");
  EXPECT_NE(ErrorLog().find("Settings file " + settings.string() + " could not be written: Is a directory."),
            std::string::npos)
      << ErrorLog();
  std::filesystem::remove(kwz::platform::AtomicTempName(file));
  std::filesystem::remove(kwz::platform::AtomicTempName(settings));
}

TEST_F(ScoresFile, AnEarlierKeptFileIsNeverOverwritten) {
  WriteFile(dir / "game/data/scores.dat.bad", "first damage");
  WriteFile(file, "second damage");
  PlayOnce();
  EXPECT_EQ(ReadFile(dir / "game/data/scores.dat.bad"), "first damage");
  EXPECT_EQ(ReadFile(dir / "game/data/scores.dat.bad1"), "second damage");
  // Once kept, the file is the game's own again: the next save keeps nothing more.
  PlayOnce();
  EXPECT_FALSE(std::filesystem::exists(dir / "game/data/scores.dat.bad2"));
}

TEST_F(ScoresFile, WholeOrMissingFileKeepsNothingAndLogsNothing) {
  PlayOnce();  // no file yet
  WriteFile(file, Lines(10));
  PlayOnce();
  EXPECT_EQ(game.Engine->Lib()->HighScoreGetName(1), "P1");
  EXPECT_EQ(ErrorLog(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "game/data/scores.dat.bad"));
}

TEST_F(ScoresFile, ScoresThatAreNotKeptLeaveADamagedFileAlone) {
  WriteFile(file, Lines(3));
  { cScores tutorial(game, false); }
  EXPECT_EQ(ReadFile(file), Lines(3));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/data/scores.dat.bad"));
}

// An installed game writes under the user's data folder: its first run starts from the
// table shipped beside the program and keeps the player's table apart from it.
TEST(ScoresWriteFolder, FirstRunReadsTheShippedTableAndWritesItsOwn) {
  TempDir dir;
  const auto program = dir / "program", user = dir / "user";
  const auto shipped = program / "game/data/scores.dat";
  std::filesystem::create_directories(shipped.parent_path());
  WriteFile(shipped, Lines(10));
  Game game{"", program, user};
  game.MakeWriteFolders();
  game.Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  game.Engine->Path(user.string() + "/");
  game.Engine->Initialize();
  game.OpenErrorLog();
  {
    cScores scores(game);
    EXPECT_EQ(game.Engine->Lib()->HighScoreGetName(1), "P1");
    EXPECT_EQ(game.Engine->Lib()->HighScoreGetScore(10), 810);
  }
  EXPECT_EQ(ReadFile(shipped), Lines(10));
  EXPECT_EQ(ReadFile(user / "game/data/scores.dat"), Lines(10));

  // From then on the player's own table counts.
  WriteFile(user / "game/data/scores.dat", Lines(10, 5000));
  { cScores scores(game); }
  EXPECT_EQ(game.Engine->Lib()->HighScoreGetScore(1), 5000);

  // A damaged shipped table is logged and left alone; the player's new one is written.
  std::filesystem::remove(user / "game/data/scores.dat");
  WriteFile(shipped, "\"P1\",9\r\n");
  { cScores scores(game); }
  EXPECT_EQ(ReadFile(shipped), "\"P1\",9\r\n");
  EXPECT_FALSE(std::filesystem::exists(shipped.string() + ".bad"));
  EXPECT_TRUE(std::filesystem::exists(user / "game/data/scores.dat"));
  EXPECT_NE(ReadFile(user / "game/errors.log").find("is damaged"), std::string::npos);

  game.Log().CloseErrorLog();
  game.Engine->Terminate();
  kwz::State().LogState = false;
  kwz::State().MediaPath.clear();
}

}  // namespace
}  // namespace vantorel
