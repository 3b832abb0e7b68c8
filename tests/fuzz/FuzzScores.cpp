// Score files: any text reads into ten entries that write and read back the same, or
// fails and leaves the table untouched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/HighScores.h"

using namespace kwz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  scores::Names names;
  scores::Values values{};
  names[3] = "kept";
  values[3] = 33;
  if (scores::ParseFile(text, names, values) != 0) {
    if (names[3] != "kept" || values[3] != 33) std::abort();
    return 0;
  }
  for (int i = 1; i <= scores::Entries; ++i) {
    if (values[static_cast<size_t>(i)] > scores::MaxScore) std::abort();
  }
  scores::Names again;
  scores::Values againValues{};
  if (scores::ParseFile(scores::FormatFile(names, values), again, againValues) != 0) std::abort();
  for (size_t i = 1; i <= scores::Entries; ++i) {
    std::string expected = names[i];
    for (char& c : expected) {
      if (c == '"') c = '\'';
      if (c == '\r' || c == '\n') c = ' ';
    }
    if (again[i] != expected || againValues[i] != values[i]) std::abort();
  }
  return 0;
}
