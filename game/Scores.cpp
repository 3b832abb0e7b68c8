#include "Scores.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <kwz210/Error.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include <kwz210/OwnFiles.h>

namespace vantorel {

namespace {
std::string ScoresFile(Game& game) { return game.FilePath("game/data/scores.dat").string(); }

// A file counts as present when it holds at least 2 bytes.
bool HoldsData(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return !ec && size >= 2;
}

void LogScoreProblem(Game& game, const std::string& text) {
  game.Log().WriteErrorLog(
      HandledErrorEntry(CurrentDateTimeText(), "cScores", "Initialize", kwz::err::TypeMismatch, text));
}
}  // namespace

std::string DamagedScoresCause(const std::string& file) {
  constexpr int64_t MaxScoreFileBytes = 64 * 1024;
  std::string text;
  if (!kwz::ReadOwnFile(file, text, MaxScoreFileBytes)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (errno != EFBIG || ec) return "it cannot be read";
    return "it holds " + std::to_string(size) + " bytes, more than a score file can";
  }
  // Lines as a line reader counts them: the last one need not end.
  const auto lines = std::count(text.begin(), text.end(), '\n') + (!text.empty() && text.back() != '\n' ? 1 : 0);
  if (lines < 10) return "it holds " + std::to_string(lines) + " of its 10 lines";
  return "a line is not a quoted name, a comma and a whole score up to " + std::to_string(MaxTableScore);
}

namespace {

// The whole of a damaged file small enough to copy; False for a larger or unreadable one.
bool ReadWhole(const std::string& file, std::string& bytes) {
  constexpr int64_t MaxCopied = 16 * 1024 * 1024;
  return kwz::ReadOwnFile(file, bytes, MaxCopied);
}

// The kept file that already holds these bytes (a save that failed before kept it, and
// `held` is set), else a free name for them.
std::string KeptCopyOf(const std::string& file, const std::string& bytes, bool& held) {
  for (int i = 0; i < KeptCopies; ++i) {
    const std::string name = KeptCopyName(file, i);
    std::string kept;
    if (ReadWhole(name, kept) && kept == bytes) {
      held = true;
      return name;
    }
  }
  held = false;
  return DamagedFileName(file);
}

}  // namespace

std::string DamagedFileName(const std::string& file) {
  for (int i = 0; i < KeptCopies; ++i) {
    const std::string name = KeptCopyName(file, i);
    std::error_code ec;
    if (!std::filesystem::exists(name, ec) && !ec) return name;
  }
  return KeptCopyName(file, 0);
}

std::string KeptCopyName(const std::string& file, int i) { return file + ".bad" + (i == 0 ? "" : std::to_string(i)); }

cScores::cScores(Game& game, bool keepsFile) : game_(game), keepsFile_(keepsFile) {
  auto lib = game_.Engine->Lib();
  // The player's own table, or on a first run of an installed game the shipped one.
  const std::string file = game_.ReadPath("game/data/scores.dat").string();
  // A missing file leaves the table as the engine holds it; a damaged one keeps the
  // entries read before the damage, and is kept itself when the table is saved (a
  // shipped one stays where it is).
  if (!lib->HighScoreRead(file)) {
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (HoldsData(file)) {
      damaged_ = file == ScoresFile(game_);
      LogScoreProblem(game_, "Score file " + file + " is damaged: " + DamagedScoresCause(file) + ".");
    } else if (!ec && kind != std::filesystem::file_type::regular) {
      // A named pipe or a device in its place is not read, nor waited on.
      LogScoreProblem(game_, "Score file " + file + " was not read (" +
                                 kwz::OwnFileErrorText(kind == std::filesystem::file_type::directory
                                                           ? EISDIR
                                                           : kwz::OwnFileNotRegular) +
                                 ").");
    }
  }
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

bool cScores::KeepDamagedFile() {
  if (!damaged_) return true;
  const std::string file = ScoresFile(game_);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    damaged_ = false;
    return true;
  }
  // A copy, not a rename: until the new table is in place the damaged file stays where
  // it is, so that no failure leaves no score file at all.
  std::string bytes;
  std::string kept;
  if (!ReadWhole(file, bytes)) {
    // Too large to be a table: moving it aside loses nothing readable.
    kept = DamagedFileName(file);
    std::filesystem::rename(file, kept, ec);
  } else {
    bool keptBefore = false;
    kept = KeptCopyOf(file, bytes, keptBefore);
    if (!keptBefore && !kwz::ReplaceOwnFile(kept, bytes)) {
      ec.assign(errno, std::generic_category());
    }
  }
  if (ec) {
    LogScoreProblem(game_, "Score file " + file + " is damaged and could not be kept as " + kept + " (" +
                               ec.message() + "); it is not replaced.");
    return false;
  }
  keptAs_ = kept;
  return true;
}

void cScores::SaveScores() {
  if (!keepsFile_) return;
  if (!KeepDamagedFile()) return;
  const std::string file = ScoresFile(game_);
  if (!game_.Engine->Lib()->HighScoreWrite(file)) {
    const std::string cause = kwz::OwnFileErrorText(errno);
    if (damaged_) {
      LogScoreProblem(game_, "The damaged score file is kept as " + keptAs_ + "; " + file +
                                 " could not be written anew (" + cause + ").");
    } else {
      // The engine's log has the details; the game's log says which file and why.
      game_.Log().WriteErrorLog("Path to file " + file + " could not be written: " + cause + ".");
    }
    return;
  }
  if (damaged_) {
    damaged_ = false;
    LogScoreProblem(game_, "The damaged score file is kept as " + keptAs_ + "; " + file + " is written anew.");
  }
}

}  // namespace vantorel
