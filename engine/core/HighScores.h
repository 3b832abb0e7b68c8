#pragma once
// The high-score file: ten lines, one per entry 1..10, each the name in double quotes, a
// comma and the score in plain decimal, ended by CR LF.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kwz::scores {

inline constexpr int32_t MaxScore = 9999999;
inline constexpr int32_t Entries = 10;
// A score file is ten short lines; anything larger is not one.
inline constexpr int64_t MaxFileBytes = 64 * 1024;

using Names = std::array<std::string, Entries + 1>;
using Values = std::array<int32_t, Entries + 1>;

// The file text of entries 1..10. A double quote in a name would end the quoted field
// early, so it is written as a single quote; line breaks become blanks.
std::string FormatFile(const Names& names, const Values& values);

// Reads entries 1..10 into names and values (entry 0 is kept). Returns 0 on success, or
// the error number of the failure (62 for too few fields, 13 for a score that is not a
// whole number); on failure the entries read before it keep their new values and the
// others are left as they were.
int32_t ParseFile(std::string_view text, Names& names, Values& values);

}  // namespace kwz::scores
