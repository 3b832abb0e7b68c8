#pragma once
// The engine log as tests read it: its lines without date and time, and the source,
// number and description lines that end an error block.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kwz::test {

// The text of each log line without its date and time.
inline std::vector<std::string> LogTexts(const std::filesystem::path& file) {
  static const std::regex stamped(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} (.*))");
  std::vector<std::string> texts;
  for (const auto& line : ReadLines(file)) {
    std::smatch m;
    texts.push_back(std::regex_match(line, m, stamped) ? m[1].str() : line);
  }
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
