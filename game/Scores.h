#pragma once
// cScores: the running score of a game kept as one row (the live row) of the engine's
// ten-entry high-score table, the table's file, and the initials editor of that row.
//
// The live row is kept apart from the stored entries, never looked up by its score: the
// table the engine holds is always the stored entries read at creation with the live
// row placed among them (below every entry of equal or higher score). So the row does
// not push out the tenth stored entry until it beats it, and no stored entry is ever
// renamed or given the running score.
#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

class Game;

class cScores {
 public:
  // Scores that are not kept never reach the score file: they are shown among the stored
  // entries while the owner lives and taken out of the engine's table at its end.
  explicit cScores(Game& game, bool keepsFile = true);
  ~cScores();
  cScores(const cScores&) = delete;
  cScores& operator=(const cScores&) = delete;

  // The live row's place 1..10 in the table, 0 while it is not among the ten.
  int32_t CurrentPosition() const { return currentPosition_; }
  int32_t CurrentScore() const { return currentScore_; }
  std::string HighScore_Initials(int32_t Index) const;
  std::string HighScore_Score(int32_t Index) const;
  int32_t HighScore(int32_t Index) const;
  // Steps letter LetterIndex (1..3) of the live row's initials by Change, within A..Z.
  // Any other position is left alone.
  void AddInitialLetter(int32_t Position, int32_t LetterIndex, int32_t Change);
  void AddToScore(int32_t Points);
  // Writes the table to the score file; scores that are not kept write nothing.
  void SaveScores();
  // Puts the stored entries back into the engine's table without the live row.
  void Withdraw();

 private:
  struct Entry {
    std::string Name;
    int32_t Score = 0;
  };
  // Writes the stored entries with the live row placed among them into the engine's table.
  void Publish();
  // Copies a score file that did not read whole beside it (scores.dat.bad) before the
  // first save replaces it; False when it cannot be kept, and then it is not replaced.
  bool KeepDamagedFile();

  Game& game_;
  std::array<Entry, 10> stored_;
  std::string liveName_ = "AAA";
  int32_t currentScore_ = 0;
  int32_t currentPosition_ = 0;
  bool keepsFile_ = true;
  bool withdrawn_ = false;
  bool damaged_ = false;
  std::string keptAs_;
};

// Why a score file that holds data did not read whole: its size, or its lines.
std::string DamagedScoresCause(const std::string& file);

// The free name beside a damaged file to keep it under: file.bad, else file.bad1 to
// file.bad9, else file.bad again.
std::string DamagedFileName(const std::string& file);
// The names a damaged file is kept under: i from 0 to KeptCopies - 1.
inline constexpr int KeptCopies = 10;
std::string KeptCopyName(const std::string& file, int i);

// The highest score the table holds.
inline constexpr int32_t MaxTableScore = 9999999;

}  // namespace vantorel
