#include "Scores.h"

#include <algorithm>

#include "Game.h"
#include "KwazelEngine.h"
#include "Lib.h"

namespace vantorel {

namespace {
std::string ScoresFile(Game& game) { return game.FilePath("game/data/scores.dat").string(); }
}  // namespace

cScores::cScores(Game& game, bool keepsFile) : game_(game), keepsFile_(keepsFile) {
  auto lib = game_.Engine->Lib();
  // A missing file leaves the table as the engine holds it.
  lib->HighScoreRead(ScoresFile(game_));
  for (int32_t i = 1; i <= 10; ++i) {
    stored_[static_cast<size_t>(i - 1)] = {lib->HighScoreGetName(i), lib->HighScoreGetScore(i)};
  }
  Publish();
}

cScores::~cScores() {
  try {
    if (keepsFile_) {
      SaveScores();
    } else {
      Withdraw();
    }
  } catch (...) {
    // The engine may already be gone at the very end; the owner saved the table before.
  }
}

void cScores::Publish() {
  auto lib = game_.Engine->Lib();
  const int32_t shown = withdrawn_ ? 0 : std::min(currentScore_, MaxTableScore);
  // The live row goes below every stored entry that scores as much or more; a negative
  // running score never enters the table.
  int32_t place = 0;
  if (shown > 0) {
    place = 1;
    while (place <= 10 && stored_[static_cast<size_t>(place - 1)].Score >= shown) ++place;
    if (place > 10) place = 0;
  }
  currentPosition_ = place;
  size_t next = 0;
  for (int32_t i = 1; i <= 10; ++i) {
    if (i == place) {
      lib->HighScoreSet(i, liveName_, shown);
    } else {
      const Entry& e = stored_[next++];
      lib->HighScoreSet(i, e.Name, std::max(e.Score, 0));
    }
  }
}

std::string cScores::HighScore_Initials(int32_t Index) const {
  if (Index < 1 || Index > 10) return "";
  return game_.Engine->Lib()->HighScoreGetName(Index);
}

std::string cScores::HighScore_Score(int32_t Index) const {
  if (Index < 1 || Index > 10) return "";
  return std::to_string(HighScore(Index));
}

int32_t cScores::HighScore(int32_t Index) const {
  if (Index < 1 || Index > 10) return 0;
  return game_.Engine->Lib()->HighScoreGetScore(Index);
}

void cScores::AddToScore(int32_t Points) {
  const int64_t sum = static_cast<int64_t>(currentScore_) + Points;
  currentScore_ = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  Publish();
}

void cScores::AddInitialLetter(int32_t Position, int32_t LetterIndex, int32_t Change) {
  if (Position < 1 || Position != currentPosition_ || LetterIndex < 1 || LetterIndex > 3) return;
  std::string name = liveName_.substr(0, std::min<size_t>(liveName_.size(), 3));
  // A short name is filled with A's, so every letter of the row can be edited.
  while (name.size() < 3) name += 'A';
  const size_t at = static_cast<size_t>(LetterIndex - 1);
  const int32_t code = std::clamp(static_cast<int32_t>(static_cast<unsigned char>(name[at])) + Change, 65, 90);
  name[at] = static_cast<char>(code);
  if (name == liveName_) return;
  liveName_ = name;
  game_.Engine->Lib()->HighScoreSet(Position, liveName_, -1);
}

void cScores::Withdraw() {
  // Once out, the table belongs to whoever reads it next.
  if (withdrawn_) return;
  withdrawn_ = true;
  Publish();
}

void cScores::SaveScores() {
  if (!keepsFile_) return;
  const std::string file = ScoresFile(game_);
  if (!game_.Engine->Lib()->HighScoreWrite(file)) {
    // The engine has logged why; the game's log says which file holds no scores.
    game_.Log().WriteErrorLog("Path to file " + file + " could not be written.");
  }
}

}  // namespace vantorel
