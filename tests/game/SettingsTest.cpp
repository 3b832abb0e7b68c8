/*
 * Tests the three numbers of the settings file (highest level, music volume, effects volume),
 * first through the free read, write and format functions, then through a Game that loads and
 * saves them. A read gives a full set of values together with a problem text, so an unusable line
 * costs only its own value. For a Game the order of calls counts: a save before the first load
 * leaves the file as it was.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include "Game.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;
using kwz::test::TempDir;
using kwz::test::WriteFile;

TEST(Settings, WrittenLinesReadBackToTheSameNumbers) {
  TempDir dir;
  const auto file = dir / "game.dat";
  ASSERT_TRUE(WriteSettings(file, {12, 0, 100}));
  EXPECT_EQ(ReadFile(file), " 12 \r\n 0 \r\n 100 \r\n");
  const SettingsRead read = ReadSettings(file);
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.Values.HighestLevel, 12);
  EXPECT_EQ(read.Values.MusicVolume, 0);
  EXPECT_EQ(read.Values.EffectsVolume, 100);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Settings, MissingShortOrDamagedFileFallsBackToDefaultsForWhatItLacks) {
  TempDir dir;
  struct Case {
    const char* text;  // nullptr: no file
    GameSettings expected;
    bool problem;
  };
  // Lines are judged one by one: after "abc" the 55 and 20 still count, and a blank second line
  // keeps its place, so 20 stays the effects volume. A number out of range is no problem: 250
  // becomes 100, and a level of 0 becomes 1.
  const Case cases[] = {
      {nullptr, {1, 80, 80}, true},
      {"", {1, 80, 80}, true},
      {" 7 \r\n", {7, 80, 80}, true},
      {" 7 \r\n 55 \r\n", {7, 55, 80}, true},
      {"abc\r\n 55 \r\n 20 \r\n", {1, 55, 20}, true},
      {" 7 \r\n\r\n 20 \r\n", {7, 80, 20}, true},
      {"3\n40\n60\nextra line\n", {3, 40, 60}, false},     // further lines are ignored
      {"  4  \r\n\t30\r\n 2.5 \r\n", {4, 30, 2}, false},   // blanks around; halves to even
      {" 0 \r\n-5\r\n 250 \r\n", {1, 0, 100}, false},       // clamped into range
      {" 99999999999 \r\n 50 \r\n 50 \r\n", {999, 50, 50}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    const auto file = dir / "game.dat";
    // The cases share one folder, so without this a case with no file could read the one before
    // it.
    std::filesystem::remove(file);
    if (c.text) WriteFile(file, c.text);
    const SettingsRead read = ReadSettings(file);
    EXPECT_EQ(read.Values.HighestLevel, c.expected.HighestLevel);
    EXPECT_EQ(read.Values.MusicVolume, c.expected.MusicVolume);
    EXPECT_EQ(read.Values.EffectsVolume, c.expected.EffectsVolume);
    EXPECT_EQ(!read.Problem.empty(), c.problem) << read.Problem;
  }
}

TEST(Settings, NegativeNumbersKeepThePrintForm) {
  // The minus takes the place of the leading blank. Formatting does not clamp, as reading does.
  EXPECT_EQ(FormatSettings({-3, 5, 0}), "-3 \r\n 5 \r\n 0 \r\n");
}

TEST(Settings, GameNeverWritesSettingsItHasNotRead) {
  TempDir dir;
  std::filesystem::create_directories(dir / "game/data");
  const auto file = dir / "game/data/game.dat";
  WriteFile(file, " 9 \r\n 10 \r\n 11 \r\n");
  Game game("", dir.path());
  game.SaveGameData();  // an end before the settings were read
  EXPECT_EQ(ReadFile(file), " 9 \r\n 10 \r\n 11 \r\n");

  game.LoadGameData();
  game.MusicVolume = 64;
  game.SaveGameData();
  EXPECT_EQ(ReadFile(file), " 9 \r\n 64 \r\n 11 \r\n");
}

TEST(Settings, GameWithoutSettingsFileLogsItAndSavesTheDefaults) {
  TempDir dir;
  Game game("", dir.path());
  game.OpenErrorLog();
  game.LoadGameData();
  EXPECT_EQ(game.HighestLevel, 1);
  EXPECT_EQ(game.MusicVolume, 80);
  EXPECT_EQ(game.EffectsVolume, 80);
  // A load that found no file still allows the save, unlike no load at all.
  game.SaveGameData();
  game.Log().CloseErrorLog();
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  EXPECT_NE(ReadFile(dir / "game/errors.log").find("game.dat is missing"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
