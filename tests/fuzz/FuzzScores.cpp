// Score files: any text reads into ten entries that write and read back the same, or
// fails keeping the entries read before the failure and leaving the rest untouched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/HighScores.h"

using namespace kwz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  scores::Names names;
  scores::Values values{};
  const std::string keptName = "kept\x01";
  constexpr int32_t keptValue = -777777;
  names.fill(keptName);
  values.fill(keptValue);
  const bool failed = scores::ParseFile(text, names, values) != 0;
  // The entries that changed come first: once one is as it was, so are all after it.
  bool untouchedSeen = false;
  for (size_t i = 1; i <= scores::Entries; ++i) {
    const bool untouched = names[i] == keptName && values[i] == keptValue;
    if (untouchedSeen && !untouched) std::abort();
    untouchedSeen = untouchedSeen || untouched;
  }
  if (names[0] != keptName || values[0] != keptValue) std::abort();
  if (failed) {
    if (!untouchedSeen) std::abort();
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
