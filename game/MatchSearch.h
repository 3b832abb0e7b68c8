#pragma once
// The match rule of the board, apart from any drawing: the group of touching orbs that
// join a landed orb, and what a group scores.
#include <cstdint>
#include <functional>
#include <vector>

namespace vantorel {

struct BoardCell {
  int32_t Column = 0;
  int32_t Row = 0;
  bool operator==(const BoardCell&) const = default;
};

// The group of start: depth first over the four neighbours of each member in the order
// right, left, up, down, each cell that joins searched from at once. joins(from, to)
// tells whether the orb in cell to joins the orb in cell from (an empty cell never
// does); a cell already in the group is not asked again. The group begins with start.
std::vector<BoardCell> MatchGroup(BoardCell start, const std::function<bool(BoardCell from, BoardCell to)>& joins);

// A group of n burns from 3 orbs on; its points are 2 + 4 + ... + 2n = n (n + 1), and
// 20 n more when it was made by a fall.
inline constexpr int32_t MinimumGroup = 3;
inline int32_t GroupPoints(int32_t n) { return n * (n + 1); }
inline int32_t ChainBonus(int32_t n) { return n * 20; }

}  // namespace vantorel
