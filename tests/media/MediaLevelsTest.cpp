// The generated level files: the file format the game reads, the limits of the board,
// a difficulty that rises, and a tutorial level on which every task of the tutorial's
// script can be done.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Media.h"
#include "media/LevelSolver.h"
#include "media/MediaFiles.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

const std::string kOrbLetters = "RBGPY12WZXUIA";
const std::string kColours = "RBGPY";

struct LevelFile {
  long rise = 0;
  std::string board;
  bool clouds = false;
  std::vector<std::string> grid;  // top row first
};

bool WholeNumber(const std::string& s, long& out) {
  size_t used = 0;
  try {
    out = std::stol(s, &used);
  } catch (...) {
    return false;
  }
  while (used < s.size() && s[used] == ' ') ++used;
  return used == s.size();
}

// Reads a level as the game does, failing the test on anything it would not accept.
LevelFile ParseLevel(const std::filesystem::path& path, bool tutorial) {
  LevelFile level;
  bool strict = false;
  const std::vector<std::string> lines = CrLfLines(ReadFile(path), strict);
  EXPECT_TRUE(strict) << "every line ends in CR LF";
  const size_t header = tutorial ? 3 : 4;
  EXPECT_GE(lines.size(), header);
  if (lines.size() < header) return level;
  long rows = 0;
  EXPECT_TRUE(WholeNumber(lines[0], level.rise)) << lines[0];
  EXPECT_TRUE(WholeNumber(lines[1], rows)) << lines[1];
  level.board = lines[2];
  if (!tutorial) {
    EXPECT_TRUE(lines[3] == "YES" || lines[3] == "NO") << lines[3];
    level.clouds = lines[3] == "YES";
  }
  level.grid.assign(lines.begin() + header, lines.end());
  EXPECT_EQ(static_cast<long>(level.grid.size()), rows) << "the grid has as many lines as line 2 says";
  return level;
}

// The board as cells: (column, row) with row 0 at the bottom.
std::map<std::pair<int, int>, char> Cells(const LevelFile& level) {
  std::map<std::pair<int, int>, char> cells;
  const int rows = static_cast<int>(level.grid.size());
  for (int i = 0; i < rows; ++i) {
    for (int c = 0; c < static_cast<int>(level.grid[i].size()); ++c) {
      if (kOrbLetters.find(level.grid[i][c]) != std::string::npos) cells[{c, rows - 1 - i}] = level.grid[i][c];
    }
  }
  return cells;
}

void ExpectPlayableGrid(const LevelFile& level, bool tutorial) {
  for (const std::string& line : level.grid) {
    EXPECT_EQ(line.size(), 19u) << line;
    for (char ch : line) {
      EXPECT_TRUE(ch == '.' || kOrbLetters.find(ch) != std::string::npos) << "unknown letter " << ch;
      if (tutorial) {
        EXPECT_NE(ch, 'U') << "U means nothing in the tutorial";
      }
    }
  }
  const auto cells = Cells(level);
  int colours = 0;
  for (const auto& [cell, ch] : cells) {
    const auto [column, row] = cell;
    // An orb whose top is above y 82 would touch the Mossling at once: rows 0..15 only.
    EXPECT_LE(450 - 24 * row, 450);
    EXPECT_GE(450 - 24 * row, 82) << "orb at column " << column << " row " << row << " starts in a losing place";
    // Every orb rests on another or on the bottom (fixed black orbs hang by themselves).
    if (row > 0 && ch != '2') {
      EXPECT_TRUE(cells.count({column, row - 1})) << "orb floats at " << column << "," << row;
    }
    if (kColours.find(ch) != std::string::npos || ch == 'A') {
      ++colours;
      for (const auto& [above, other] : cells) {
        if (above.first == column && above.second > row) {
          EXPECT_NE(other, '2') << "colour orb at " << column << "," << row << " lies under a fixed black orb";
        }
      }
    }
  }
  EXPECT_GT(colours, 0) << "a level without colour orbs would be won before it starts";
}

class MediaLevels : public testing::Test {
 protected:
  void SetUp() override {
    media::WriteLevels(dir_.path());
    media::WriteBoards(dir_.path());
  }
  TempDir dir_;
};

TEST_F(MediaLevels, EveryLevelParsesAndKeepsToTheBoardsLimits) {
  int count = 0;
  while (std::filesystem::exists(dir_ / ("level" + std::to_string(count + 1) + ".dat"))) ++count;
  EXPECT_GE(count, 30);
  std::set<std::string> boards;
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const LevelFile level = ParseLevel(dir_ / ("level" + std::to_string(n) + ".dat"), false);
    EXPECT_GT(level.rise, 0);
    const Picture board = ReadPng(dir_ / (level.board + ".png"));
    EXPECT_EQ(board.width, 510) << level.board;
    EXPECT_EQ(board.height, 960) << level.board;
    boards.insert(level.board);
    ExpectPlayableGrid(level, false);
  }
  EXPECT_GE(boards.size(), 6u) << "the levels use the board pictures in turn";
  // Every texture the game may load during one run fits the engine's 32 slots.
  EXPECT_LE(8 + boards.size(), 32u);
}

TEST_F(MediaLevels, DifficultyRisesFromLevelToLevel) {
  std::vector<LevelFile> levels;
  for (int n = 1; std::filesystem::exists(dir_ / ("level" + std::to_string(n) + ".dat")); ++n) {
    levels.push_back(ParseLevel(dir_ / ("level" + std::to_string(n) + ".dat"), false));
  }
  ASSERT_GE(levels.size(), 30u);
  size_t colourSeen = 0;
  bool blackSeen = false;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    if (i > 0) {
      EXPECT_LE(levels[i].rise, levels[i - 1].rise) << "the board never rises slower than before";
      EXPECT_NE(levels[i].board, levels[i - 1].board) << "neighbouring levels look different";
    }
    std::set<char> colours;
    bool black = false;
    for (const auto& [cell, ch] : Cells(levels[i])) {
      if (kColours.find(ch) != std::string::npos) colours.insert(ch);
      black = black || ch == '1' || ch == '2';
    }
    if (i < 3) {
      EXPECT_LE(colours.size(), 3u) << "the first levels are gentle";
      EXPECT_FALSE(black);
    }
    colourSeen = std::max(colourSeen, colours.size());
    blackSeen = blackSeen || black;
  }
  EXPECT_EQ(colourSeen, 5u);
  EXPECT_TRUE(blackSeen);
  EXPECT_LE(levels.back().rise * 10, levels.front().rise * 6) << "the last level rises far faster than the first";
  EXPECT_GT(levels.back().grid.size(), levels.front().grid.size());
}

TEST_F(MediaLevels, EveryLevelCanBeClearedByShotsAlone) {
  for (int n = 1; std::filesystem::exists(dir_ / ("level" + std::to_string(n) + ".dat")); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const LevelFile level = ParseLevel(dir_ / ("level" + std::to_string(n) + ".dat"), false);
    LevelSolver solver(level.grid);
    const auto result = solver.Play(150);
    EXPECT_TRUE(result.cleared) << "after " << result.shots << " shots the board still reads\n" << solver.Dump();
    // The stacks never have to grow near the Mossling (row 16 touches it), and a steady
    // player, one shot in 0.55 s, clears the board before the rising stacks reach it.
    EXPECT_LE(result.highestRow, 12);
    const long riseBudgetMs = (450 - 82 - 24L * result.highestRow) * level.rise;
    EXPECT_LE(result.shots * 550L, riseBudgetMs) << "too little time for " << result.shots << " shots";
    std::printf("level %d: cleared in %d shots, stacks up to row %d\n", n, result.shots, result.highestRow);
  }
}

// The tutorial's board in a form to play shots on.
class Board {
 public:
  explicit Board(const LevelFile& level) : cells_(Cells(level)) {}
  int Top(int column) const {
    int top = -1;
    for (const auto& [cell, ch] : cells_) {
      if (cell.first == column) top = std::max(top, cell.second);
    }
    return top;
  }
  char At(int column, int row) const {
    auto it = cells_.find({column, row});
    return it == cells_.end() ? 0 : it->second;
  }
  // Lands `orb` on top of `column`; returns the cells of its group of one type.
  std::set<std::pair<int, int>> Land(int column, char orb) {
    const std::pair<int, int> at{column, Top(column) + 1};
    cells_[at] = orb;
    std::set<std::pair<int, int>> group{at};
    std::vector<std::pair<int, int>> todo{at};
    while (!todo.empty()) {
      const auto [c, r] = todo.back();
      todo.pop_back();
      for (auto n : {std::pair{c + 1, r}, std::pair{c - 1, r}, std::pair{c, r + 1}, std::pair{c, r - 1}}) {
        if (At(n.first, n.second) == orb && group.insert(n).second) todo.push_back(n);
      }
    }
    return group;
  }
  void Remove(const std::set<std::pair<int, int>>& group) {
    for (const auto& cell : group) cells_.erase(cell);
  }
  // The first orb that loses its support in `column`, and what it lands on.
  std::pair<char, char> FirstFall(int column) const {
    for (int row = 1; row < 20; ++row) {
      if (At(column, row) && At(column, row) != '2' && !At(column, row - 1)) {
        for (int below = row - 1; below >= 0; --below) {
          if (At(column, below)) return {At(column, row), At(column, below)};
        }
        return {At(column, row), 0};
      }
    }
    return {0, 0};
  }

 private:
  std::map<std::pair<int, int>, char> cells_;
};

TEST_F(MediaLevels, TutorialLayoutLetsEveryTaskBeDone) {
  const LevelFile level = ParseLevel(dir_ / "tutorial.dat", true);
  EXPECT_GT(level.rise, 0);
  EXPECT_EQ(ReadPng(dir_ / (level.board + ".png")).height, 960) << level.board;
  ExpectPlayableGrid(level, true);

  // Blue task: a blue shot from any of the columns 0..4 burns a group.
  for (int column = 0; column <= 4; ++column) {
    Board board(level);
    EXPECT_EQ(board.At(column, board.Top(column)), 'B') << "column " << column;
    EXPECT_GE(board.Land(column, 'B').size(), 3u) << "column " << column;
  }
  // Red task: red in column 17 burns, and the green orb it held up falls onto a chest.
  {
    Board board(level);
    const auto group = board.Land(17, 'R');
    EXPECT_GE(group.size(), 3u);
    board.Remove(group);
    bool greenOnChest = false;
    for (int column = 15; column <= 18; ++column) greenOnChest = greenOnChest || board.FirstFall(column) == std::pair{'G', 'W'};
    EXPECT_TRUE(greenOnChest);
  }
  // Green and yellow tasks: white orbs lie on top of columns 13 and 7, the second a fireball.
  Board board(level);
  EXPECT_EQ(board.At(13, board.Top(13)), 'X') << "a tornado for the green shot";
  EXPECT_EQ(board.At(7, board.Top(7)), 'Z') << "the fireball for the yellow shot";
  // Once the script is over the rest of the level is played out and can be won.
  LevelSolver solver(level.grid);
  EXPECT_TRUE(solver.Play(60).cleared) << solver.Dump();
}

}  // namespace
}  // namespace kwz::test
