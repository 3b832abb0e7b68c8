// The match rule over plain grids: which orbs join a landed orb, in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchSearch.h"

namespace vantorel {
namespace {

// A grid drawn top line first; row 0 is the last line. Letters are orb types, "." is
// empty, a lower-case letter is an orb of that type that is burning.
struct Grid {
  std::vector<std::string> lines;
  char At(BoardCell c) const {
    const int32_t line = static_cast<int32_t>(lines.size()) - 1 - c.Row;
    if (line < 0 || line >= static_cast<int32_t>(lines.size()) || c.Column < 0 ||
        c.Column >= static_cast<int32_t>(lines[static_cast<size_t>(line)].size())) {
      return '.';
    }
    return lines[static_cast<size_t>(line)][static_cast<size_t>(c.Column)];
  }
  std::vector<BoardCell> Group(BoardCell start) const {
    return MatchGroup(start, [this](BoardCell from, BoardCell to) {
      const char b = At(to);
      return b != '.' && b == At(from) && !(b >= 'a' && b <= 'z');
    });
  }
};

std::string Text(const std::vector<BoardCell>& cells) {
  std::string out;
  for (const BoardCell& c : cells) out += "(" + std::to_string(c.Column) + "," + std::to_string(c.Row) + ")";
  return out;
}

TEST(MatchSearch, GroupsFollowTheFourNeighboursDepthFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> grid;
    BoardCell start;
    std::string group;
  };
  const Case cases[] = {
      {"alone", {"RB"}, {0, 0}, "(0,0)"},
      {"a row of three", {"RRR"}, {1, 0}, "(1,0)(2,0)(0,0)"},
      {"diagonals do not touch", {"R.", ".R"}, {1, 0}, "(1,0)"},
      {"right first, then on from there before the left", {"..R", "RRR"}, {1, 0}, "(1,0)(2,0)(2,1)(0,0)"},
      {"an L around a corner", {"R..", "RRB"}, {1, 0}, "(1,0)(0,0)(0,1)"},
      {"other colours stop it", {"RBR"}, {0, 0}, "(0,0)"},
      {"burning orbs never join", {"RrR"}, {0, 0}, "(0,0)"},
      {"a group reached only through a burning orb is not joined", {"RRrRR"}, {0, 0}, "(0,0)(1,0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Grid{c.grid}.Group(c.start)), c.group) << c.name;
  }
}

TEST(MatchSearch, PointsAndChainBonus) {
  EXPECT_EQ(GroupPoints(3), 12);
  EXPECT_EQ(GroupPoints(4), 20);
  EXPECT_EQ(GroupPoints(5), 30);
  int32_t sum = 0;
  for (int32_t i = 1; i <= 7; ++i) sum += 2 * i;
  EXPECT_EQ(GroupPoints(7), sum);
  EXPECT_EQ(ChainBonus(3), 60);
}

TEST(MatchSearch, AHugeGroupIsFoundWithoutExhaustingTheStack) {
  // A single snake of 40,000 cells: depth first, every cell one level deeper.
  const int32_t side = 200;
  const auto joins = [&](BoardCell, BoardCell to) {
    return to.Column >= 0 && to.Column < side && to.Row >= 0 && to.Row < side;
  };
  const auto group = MatchGroup({0, 0}, joins);
  EXPECT_EQ(group.size(), static_cast<size_t>(side * side));
}

}  // namespace
}  // namespace vantorel
