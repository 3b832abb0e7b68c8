#pragma once
// The engine log as tests read it: its lines without date and time, and the source,
// number and description lines that end an error block.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace kwz::test {

// The line that opens each error block of the engine's log.
inline constexpr const char* kBlockSeparator = "--------------------------------------";

// A log line's text after its "YYYY-MM-DD hh:mm:ss " stamp; nothing when it has none.
inline std::optional<std::string> WithoutStamp(const std::string& line) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00 ";  // 0: any digit
  if (line.size() < kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool fits = kShape[i] == '0' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == kShape[i];
    if (!fits) return std::nullopt;
  }
  return line.substr(kShape.size());
}

// The text of each log line without its date and time.
inline std::vector<std::string> LogTexts(const std::filesystem::path& file) {
  std::vector<std::string> texts;
  for (const auto& line : ReadLines(file)) texts.push_back(WithoutStamp(line).value_or(line));
  return texts;
}

struct BlockEnd {
  std::string Source, Number, Description;  // whole lines, "Number: 53"
  bool operator==(const BlockEnd&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const BlockEnd& b) {
    return out << '{' << b.Source << " | " << b.Number << " | " << b.Description << '}';
  }
};

// The last lines of the first block under heading ("Error: (Init)"), in whatever order
// the block writes them; empty when there is no such block.
inline BlockEnd ErrorBlockEnd(const std::vector<std::string>& log, const std::string& heading) {
  BlockEnd end;
  auto at = std::find(log.begin(), log.end(), heading);
  if (at == log.end()) return end;
  for (++at; at != log.end() && at->find_first_not_of('-') != std::string::npos; ++at) {
    for (auto [prefix, field] : {std::pair{"Source: ", &end.Source}, std::pair{"Number: ", &end.Number},
                                 std::pair{"Description: ", &end.Description}}) {
      if (at->rfind(prefix, 0) == 0 && field->empty()) *field = *at;
    }
  }
  return end;
}

}  // namespace kwz::test
