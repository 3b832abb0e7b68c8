// The high-score table and its file.
#include "LibFixture.h"
#include "core/HighScores.h"

namespace kwz::test {
namespace {

// Places count from 1 in the library but from 0 in the vector that Scores returns, so place 3 is
// element 2.
class HighScoreTest : public LibFixture {
 protected:
  // Scores 100, 90, ..., 10 under the names p1..p10.
  void FillTable() {
    for (int i = 1; i <= 10; ++i) lib->HighScoreSet(i, "p" + std::to_string(i), 110 - 10 * i);
  }
  std::vector<int32_t> Scores() {
    std::vector<int32_t> v;
    for (int i = 1; i <= 10; ++i) v.push_back(lib->HighScoreGetScore(i));
    return v;
  }
};

TEST_F(HighScoreTest, CheckPlacesBelowEqualScoresAndShiftsTheRest) {
  FillTable();
  // The check also enters the score, under the name "Guest". Places 2 to 9 move down by one and
  // the old tenth entry drops out.
  EXPECT_EQ(lib->HighScoreCheck(95), 2);
  EXPECT_EQ(Scores(), (std::vector<int32_t>{100, 95, 90, 80, 70, 60, 50, 40, 30, 20}));
  EXPECT_EQ(lib->HighScoreGetName(2), "Guest");
  EXPECT_EQ(lib->HighScoreGetName(3), "p2");
  EXPECT_EQ(lib->HighScoreGetName(10), "p9");

  // Writes all ten places again, which undoes the shift made by the check above.
  FillTable();
  // An equal score goes below the one already there: the 90 of p2 stays second and the new 90
  // becomes third.
  EXPECT_EQ(lib->HighScoreCheck(90), 3);
  EXPECT_EQ(lib->HighScoreGetScore(2), 90);
  EXPECT_EQ(lib->HighScoreGetName(2), "p2");
  EXPECT_EQ(lib->HighScoreCheck(5), 0);
  // The table now ends in 20, as the second 90 pushed out the 10. So 21 takes the last place,
  // while 5 above earned none and returned 0.
  EXPECT_EQ(lib->HighScoreCheck(21), 10);
  EXPECT_EQ(lib->HighScoreGetScore(10), 21);
  // Scores are capped at 9999999 when they are entered.
  EXPECT_EQ(lib->HighScoreCheck(123456789), 1);
  EXPECT_EQ(lib->HighScoreGetScore(1), 9999999);
}

TEST_F(HighScoreTest, FreshTable) {
  // A fresh table holds zeros, and a score must be greater than an entry to take its place, so 0
  // gets none.
  EXPECT_EQ(lib->HighScoreCheck(0), 0);
  EXPECT_EQ(lib->HighScoreCheck(1), 1);
  EXPECT_EQ(lib->HighScoreGetName(1), "Guest");
  EXPECT_EQ(lib->HighScoreGetName(2), "");
}

TEST_F(HighScoreTest, SetCutsNamesAndIgnoresNegativeScores) {
  // 25 letters go in and the first 20, a to t, are kept.
  lib->HighScoreSet(3, "abcdefghijklmnopqrstuvwxy", 40);
  EXPECT_EQ(lib->HighScoreGetName(3), "abcdefghijklmnopqrst");
  lib->HighScoreSet(3, "x", -1);
  lib->HighScoreSet(3, "x", -500);
  // Both negative scores left the 40 as it was. Zero is not refused: the round-trip test stores
  // one.
  EXPECT_EQ(lib->HighScoreGetScore(3), 40);
  lib->HighScoreSet(3, "", 50);
  EXPECT_EQ(lib->HighScoreGetName(3), "");
  EXPECT_EQ(lib->HighScoreGetScore(3), 50);
  lib->HighScoreSet(3, "big", 2000000000);
  EXPECT_EQ(lib->HighScoreGetScore(3), 9999999);
  // Twenty characters, not twenty bytes: no character is cut in half.
  lib->HighScoreSet(4, std::string(19, 'a') + "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(lib->HighScoreGetName(4), std::string(19, 'a') + "\xC3\xA9");
}

TEST_F(HighScoreTest, IndexesOutsideTheTableRaiseError9) {
  for (const int32_t bad : {-1, 11, 1000}) {
    SCOPED_TRACE(bad);
    try {
      lib->HighScoreGetScore(bad);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_THROW(lib->HighScoreGetName(bad), Error);
    EXPECT_THROW(lib->HighScoreSet(bad, "x", 1), Error);
  }
  // Index 0 is accepted although the places start at 1; the valid range is 0 to 10.
  EXPECT_NO_THROW(lib->HighScoreSet(0, "zero", 5));
}

TEST_F(HighScoreTest, FileFormatAndRoundTrip) {
  FillTable();
  lib->HighScoreSet(2, "Ann, \"the\" best", 95);
  lib->HighScoreSet(3, "  spaced  ", 0);
  const std::string path = media() + "scores.dat";
  ASSERT_TRUE(lib->HighScoreWrite(path));
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "\"p1\",100");
  // A quote inside a name would end the field early: it is written as a single quote.
  EXPECT_EQ(lines[1], "\"Ann, 'the' best\",95");
  EXPECT_EQ(lines[2], "\"  spaced  \",0");
  // Lines end in CR LF. The first one is exactly ten bytes with its ending, hence the length of
  // the cut.
  EXPECT_EQ(ReadFile(path).substr(0, 10), "\"p1\",100\r\n");

  // Emptied first, so that the values checked below can only come from the file.
  State().HighScoreNames = {};
  State().HighScoreValues = {};
  ASSERT_TRUE(lib->HighScoreRead(path));
  EXPECT_EQ(lib->HighScoreGetName(2), "Ann, 'the' best");
  EXPECT_EQ(lib->HighScoreGetName(3), "  spaced  ");
  EXPECT_EQ(lib->HighScoreGetName(10), "p10");
  // The 0 stays in third place between 95 and 70: reading keeps the file's order and does not
  // sort.
  EXPECT_EQ(Scores(), (std::vector<int32_t>{100, 95, 0, 70, 60, 50, 40, 30, 20, 10}));
}

TEST_F(HighScoreTest, ReadsNegativeScoresAndCapsLargeOnes) {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "\"n" + std::to_string(i) + "\"," + (i == 1 ? "12345678" : "-" + std::to_string(i)) + "\r\n";
  WriteFile(mediaFile("s.dat"), text);
  ASSERT_TRUE(lib->HighScoreRead(media() + "s.dat"));
  EXPECT_EQ(lib->HighScoreGetScore(1), 9999999);
  // HighScoreSet ignores negative scores, but reading a file stores them as they are.
  EXPECT_EQ(lib->HighScoreGetScore(4), -4);
}

TEST_F(HighScoreTest, MissingFileReadsFalseAndLogsNothing) {
  WriteFile(mediaFile("one.dat"), "x");
  EXPECT_FALSE(lib->HighScoreRead(media() + "none.dat"));
  // A file of one byte is treated like a missing one: the read returns false and no log is
  // started.
  EXPECT_FALSE(lib->HighScoreRead(media() + "one.dat"));
  EXPECT_FALSE(std::filesystem::exists(mediaFile("data.log")));
}

// A file that does not read whole keeps the entries read before the failure; the entry
// that failed and those after it keep their old values.
TEST_F(HighScoreTest, DamagedFileKeepsTheEntriesReadBeforeTheFailure) {
  std::string nine;
  for (int i = 1; i <= 9; ++i) nine += "\"x\"," + std::to_string(i) + "\r\n";
  // The last 10 is not from the file: it is the score FillTable gave p10, which stays because the
  // tenth entry never reads whole.
  const std::vector<int32_t> nineRead{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<int32_t> untouched{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  const struct {
    const char* what;
    std::string text;
    std::vector<int32_t> scores;
  } cases[] = {
      {"nine lines", nine, nineRead},
      {"score not a number", nine + "\"x\",ten\r\n", nineRead},
      {"score beyond a Long", nine + "\"x\",99999999999\r\n", nineRead},
      {"score with junk", nine + "\"x\",10abc\r\n", nineRead},
      {"name without score", nine + "\"x\"\r\n", nineRead},
      {"third score damaged", "\"a\",7\r\n\"b\",6\r\n\"c\",x\r\n", {7, 6, 80, 70, 60, 50, 40, 30, 20, 10}},
      {"too large", std::string(100000, ' '), untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled anew for each case, since the case before may have replaced some of the entries.
    FillTable();
    WriteFile(mediaFile("bad.dat"), c.text);
    EXPECT_FALSE(lib->HighScoreRead(media() + "bad.dat"));
    EXPECT_EQ(Scores(), c.scores);
    EXPECT_EQ(lib->HighScoreGetName(10), "p10");
  }
  const auto lines = ReadLines(mediaFile("data.log"));
  // An assertion, so that a short log ends the test here and the indexes below stay within the
  // vector.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_TRUE(lines[1].ends_with("Error: (HighScoreRead)"));
  EXPECT_TRUE(lines[2].ends_with("Path=" + media()));
  EXPECT_TRUE(lines[3].ends_with("Filename=" + media() + "bad.dat"));
  EXPECT_TRUE(lines[5].ends_with("Number: 62"));
}

TEST_F(HighScoreTest, WriteIntoAMissingFolderFailsAndLogs) {
  // The write does not create missing folders; it returns false and logs error 76.
  EXPECT_FALSE(lib->HighScoreWrite(media() + "no/such/scores.dat"));
  EXPECT_NE(log().find("Error: (HighScoreWrite)"), std::string::npos);
  EXPECT_NE(log().find("Number: 76"), std::string::npos);
}

TEST_F(HighScoreTest, FailedWriteKeepsTheOldFile) {
  FillTable();
  ASSERT_TRUE(lib->HighScoreWrite(media() + "s.dat"));
  const std::string before = ReadFile(mediaFile("s.dat"));
  // A folder in the way of the temporary file makes the write fail part-way.
  std::filesystem::create_directories(dir / "media" / ("s.dat.tmp" + std::to_string(::getpid())) / "x");
  // The table now differs from the file, so a write that touched the old file before failing would
  // show in the comparison below.
  lib->HighScoreSet(1, "changed", 5);
  EXPECT_FALSE(lib->HighScoreWrite(media() + "s.dat"));
  EXPECT_EQ(ReadFile(mediaFile("s.dat")), before);
}

}  // namespace
}  // namespace kwz::test
