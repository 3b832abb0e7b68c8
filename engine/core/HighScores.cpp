// The high-score members of Lib and the score file.
#include "core/HighScores.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <kwz210/Error.h>
#include <kwz210/Lib.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/FieldReader.h"
#include "platform/Paths.h"

namespace kwz {

namespace scores {

// Works on copies of the names, so the stored table keeps its quotes and line breaks. Entry 0 is
// not written.
std::string FormatFile(const Names& names, const Values& values) {
  std::string out;
  for (int i = 1; i <= Entries; ++i) {
    std::string name = names[static_cast<size_t>(i)];
    for (char& c : name) {
      if (c == '"') c = '\'';
      if (c == '\r' || c == '\n') c = ' ';
    }
    out += '"' + name + "\"," + std::to_string(values[static_cast<size_t>(i)]) + "\r\n";
  }
  return out;
}

int32_t ParseFile(std::string_view text, Names& names, Values& values) {
  FieldReader reader = FieldReader::FromText(std::string(text));
  for (size_t i = 1; i <= Entries; ++i) {
    auto name = reader.Text();
    // A name with nothing after it counts as too few fields, not as a bad score.
    if (!name || reader.AtEnd()) return err::InputPastEndOfFile;
    const auto value = reader.Number();
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return err::TypeMismatch;
    // An entry changes only once both its fields have been read.
    names[i] = std::move(*name);
    // The range check comes first, so the cast cannot overflow: 20000000 is stored as 9999999,
    // while 5000000000 has already failed. Negative scores pass unchanged.
    values[i] = static_cast<int32_t>(std::min<int64_t>(*value, MaxScore));
  }
  return 0;
}

}  // namespace scores

namespace {
// Index 0 is accepted, since the arrays have a spare slot 0; HighScoreCheck and the score file
// skip it.
size_t EntryIndex(int32_t index) {
  if (index < 0 || index > scores::Entries) Raise(err::SubscriptOutOfRange, "kwz210");
  return static_cast<size_t>(index);
}

// The first count characters of UTF-8 text (a character is never cut in half).
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  // Bytes of the form 10xxxxxx continue a character, so a two-byte letter moves end by 2 but chars
  // by 1.
  for (size_t chars = 0; end < text.size() && chars < count; ++chars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

void LogScoreFileError(std::string_view procedure, const std::string& path, int32_t number,
                       std::string_view description = {}) {
  WriteErrorBlock(procedure, {"Path=" + State().MediaPath, "Filename=" + path}, "kwz210", number,
                  description.empty() ? ErrorDescription(number) : std::string(description));
}
}  // namespace

int32_t Lib::HighScoreCheck(int32_t NewScore) {
  CoreState& s = State();
  const int32_t score = std::min(NewScore, scores::MaxScore);
  int32_t place = 0;
  // Going from the bottom up leaves place at the best rank beaten. The test is strict, so with
  // 100, 80, 50 a new 80 lands at 3, below the older 80.
  for (int32_t i = scores::Entries; i >= 1; --i) {
    if (score > s.HighScoreValues[static_cast<size_t>(i)]) place = i;
  }
  if (place == 0) return 0;
  // Shifting starts at the bottom, otherwise each copy would overwrite the next entry before it
  // had moved. Entry 10 drops out.
  for (int32_t i = scores::Entries; i > place; --i) {
    s.HighScoreNames[static_cast<size_t>(i)] = s.HighScoreNames[static_cast<size_t>(i - 1)];
    s.HighScoreValues[static_cast<size_t>(i)] = s.HighScoreValues[static_cast<size_t>(i - 1)];
  }
  s.HighScoreNames[static_cast<size_t>(place)] = "Guest";
  s.HighScoreValues[static_cast<size_t>(place)] = score;
  return place;
}

std::string Lib::HighScoreGetName(int32_t Index) { return State().HighScoreNames[EntryIndex(Index)]; }

int32_t Lib::HighScoreGetScore(int32_t Index) { return State().HighScoreValues[EntryIndex(Index)]; }

// A negative score leaves the stored one alone and changes only the name, so the rank from
// HighScoreCheck can be passed with -1 to replace "Guest". Nothing is sorted again.
void Lib::HighScoreSet(int32_t Index, const std::string& NewName, int32_t NewScore) {
  CoreState& s = State();
  const size_t i = EntryIndex(Index);
  const int32_t score = std::min(NewScore, scores::MaxScore);
  if (score > -1) s.HighScoreValues[i] = score;
  s.HighScoreNames[i] = FirstCharacters(NewName, 20);
}

bool Lib::HighScoreRead(const std::string& FullFilePath) {
  // Failing this check is not logged, unlike the two failures below.
  if (!FileHasData(FullFilePath)) return false;
  std::string text;
  if (!platform::ReadFileLimited(FullFilePath, text, scores::MaxFileBytes)) {
    LogScoreFileError("HighScoreRead", FullFilePath, err::PathFileAccessError,
                      "Unreadable, or larger than a score file can be");
    return false;
  }
  CoreState& s = State();
  // Parsing goes straight into the live table, so a failure half-way leaves the earlier entries
  // replaced.
  if (const int32_t failure = scores::ParseFile(text, s.HighScoreNames, s.HighScoreValues)) {
    LogScoreFileError("HighScoreRead", FullFilePath, failure);
    return false;
  }
  return true;
}

bool Lib::HighScoreWrite(const std::string& FullFilePath) {
  const CoreState& s = State();
  const std::string text = scores::FormatFile(s.HighScoreNames, s.HighScoreValues);
  if (!platform::WriteFileAtomic(platform::ResolvePath(FullFilePath).string(), text)) {
    // The system's cause goes to the log and stays in errno for the caller.
    const int cause = errno;
    const auto folder = platform::ResolvePath(FullFilePath).parent_path();
    std::error_code ec;
    // A path with no folder part has no folder to be missing, so its failure is reported as an
    // access error.
    const bool folderExists = folder.empty() || std::filesystem::is_directory(folder, ec);
    const int32_t number = folderExists ? err::PathFileAccessError : err::PathNotFound;
    LogScoreFileError("HighScoreWrite", FullFilePath, number,
                      ErrorDescription(number) + " (" + std::strerror(cause) + ")");
    // The folder test and the logging may have changed errno since it was saved.
    errno = cause;
    return false;
  }
  return true;
}

}  // namespace kwz
