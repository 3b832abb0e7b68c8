#pragma once
// A plain model of the board's rules (shots land on a column's top orb, touching orbs of
// one kind burn in threes, unsupported orbs fall and may burn on landing, hit white
// orbs break) and a greedy player, to show that a level can be cleared by shots alone.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kwz::test {

class LevelSolver {
 public:
  using Cell = std::pair<int, int>;  // column, row (0 = bottom)

  // `grid`: the level's grid lines, top row first.
  explicit LevelSolver(const std::vector<std::string>& grid) {
    const int rows = static_cast<int>(grid.size());
    for (int i = 0; i < rows; ++i) {
      for (int c = 0; c < static_cast<int>(grid[i].size()); ++c) {
        const char ch = Kind(grid[i][c], c, rows - 1 - i);
        if (ch && c < kColumns) Put(c, rows - 1 - i, ch);
      }
    }
  }

  // The board as grid lines, top row first, for failure messages.
  std::string Dump() const {
    std::string text;
    for (int row = HighestRow(); row >= 0; --row) {
      for (int c = 0; c < 19; ++c) text += At(c, row) ? At(c, row) : '.';
      text += '\n';
    }
    return text;
  }

  struct Result {
    bool cleared = false;
    int shots = 0;
    int highestRow = 0;
  };

  // Plays greedily until no colour orb is left or `maxShots` have been fired.
  Result Play(int maxShots) {
    Result result;
    result.highestRow = HighestRow();
    while (ColourCount() > 0 && result.shots < maxShots) {
      // One next orb in eleven is a fireball; the model hands one over every eleventh shot.
      if (result.shots % 11 == 10) {
        Burn(ChooseFireballTarget());
      } else {
        const auto [column, colour] = ChooseShot();
        Shoot(column, colour);
      }
      ++result.shots;
      result.highestRow = std::max(result.highestRow, HighestRow());
    }
    result.cleared = ColourCount() == 0;
    return result;
  }

 private:
  static bool IsColour(char k) { return std::string("RBGPY").find(k) != std::string::npos; }

  // The kind of orb a level letter makes: colours keep their letter, white orbs 'W',
  // black orbs '1' (falls) and '2' (fixed), invisible 'I'. Random colours get a fixed
  // colour of their cell so the model stays repeatable.
  static char Kind(char letter, int column, int row) {
    switch (letter) {
      case 'R': case 'B': case 'G': case 'P': case 'Y': case '1': case '2': case 'I': return letter;
      case 'W': case 'Z': case 'X': case 'U': return 'W';
      case 'A': return "RBGPY"[(column * 7 + row * 3) % 5];
      default: return 0;
    }
  }

  static constexpr int kColumns = 19, kRows = 40;
  char At(int c, int r) const {
    return c < 0 || c >= kColumns || r < 0 || r >= kRows ? 0 : board_[size_t(r) * kColumns + c];
  }
  void Put(int c, int r, char k) {
    if (c >= 0 && c < kColumns && r >= 0 && r < kRows) board_[size_t(r) * kColumns + c] = k;
  }
  void Erase(Cell cell) { Put(cell.first, cell.second, 0); }
  int Top(int column) const {
    for (int r = kRows - 1; r >= 0; --r) {
      if (At(column, r)) return r;
    }
    return -1;
  }
  int HighestRow() const {
    int top = -1;
    for (int c = 0; c < kColumns; ++c) top = std::max(top, Top(c));
    return top;
  }
  int ColourCount() const {
    int n = 0;
    for (char k : board_) n += IsColour(k);
    return n;
  }
  std::set<Cell> Group(Cell from) const {
    const char k = At(from.first, from.second);
    std::set<Cell> group{from};
    std::vector<Cell> todo{from};
    while (!todo.empty()) {
      const auto [c, r] = todo.back();
      todo.pop_back();
      for (Cell n : {Cell{c + 1, r}, Cell{c - 1, r}, Cell{c, r + 1}, Cell{c, r - 1}}) {
        if (At(n.first, n.second) == k && group.insert(n).second) todo.push_back(n);
      }
    }
    return group;
  }
  // Burns the group at `cell` when it holds three or more.
  void Match(Cell cell) {
    if (!At(cell.first, cell.second)) return;
    const auto group = Group(cell);
    if (group.size() >= 3) {
      for (const Cell& c : group) Erase(c);
    }
  }
  // Lets every unsupported orb fall, lowest first; a landing may burn a group.
  void Settle() {
    for (bool moved = true; moved;) {
      moved = false;
      for (int row = 1; row < 30 && !moved; ++row) {
        for (int c = 0; c < 19 && !moved; ++c) {
          const char k = At(c, row);
          if (!k || k == '2' || At(c, row - 1)) continue;
          Erase({c, row});
          int land = row - 1;
          while (land > 0 && !At(c, land - 1)) --land;
          if (land > 0 && At(c, land - 1) == 'W') Erase({c, land - 1});  // a falling orb breaks a white one
          if (land > 0 && !At(c, land - 1)) {
            Put(c, row - 1, k);  // falls on through the broken orb next round
          } else {
            Put(c, land, k);
            Match({c, land});
          }
          moved = true;
        }
      }
    }
  }
  void Shoot(int column, char colour) {
    const int top = Top(column);
    if (top < 0) return;  // through an empty column and off the board
    const bool white = At(column, top) == 'W';
    Put(column, top + 1, colour);
    Match({column, top + 1});
    if (white) Erase({column, top});
    Settle();
  }
  // A fireball burns the top orb of its column and lands nowhere.
  void Burn(int column) {
    const int top = Top(column);
    if (top < 0) return;
    Erase({column, top});
    Settle();
  }
  // Best aimed at an orb that shuts colour orbs in; else at a colour orb standing alone.
  int ChooseFireballTarget() const {
    int best = 0;
    double bestScore = -1;
    for (int column = 0; column < 19; ++column) {
      const int top = Top(column);
      if (top < 0) continue;
      const char k = At(column, top);
      double score = 0;
      if (!IsColour(k)) {
        for (int row = 0; row < top; ++row) score += IsColour(At(column, row)) ? 10 : 0;
      } else if (Group({column, top}).size() == 1) {
        score = 5;
      } else {
        score = 1;
      }
      if (score > bestScore) bestScore = score, best = column;
    }
    return best;
  }
  // The shot that burns the most colour orbs; else one that pairs a colour; else any.
  std::pair<int, char> ChooseShot() {
    std::set<char> colours;
    for (char k : board_) {
      if (IsColour(k)) colours.insert(k);
    }
    std::pair<int, char> best{-1, 0};
    double bestScore = -1e9;
    for (int column = 0; column < 19; ++column) {
      const int top = Top(column);
      if (top < 0) continue;
      for (char colour : colours) {
        LevelSolver trial = *this;
        const int before = trial.ColourCount();
        trial.Shoot(column, colour);
        double score = (before - trial.ColourCount()) * 10.0 - trial.HighestRow();
        if (score <= 0) {  // nothing burnt: reward building a pair
          const char below = At(column, top);
          score = (below == colour ? 3 : 0) + (At(column - 1, top + 1) == colour) + (At(column + 1, top + 1) == colour) -
                  top * 0.5 - 20;
        }
        if (score > bestScore) bestScore = score, best = {column, colour};
      }
    }
    return best;
  }

  std::array<char, size_t(kColumns) * kRows> board_{};
};

}  // namespace kwz::test
