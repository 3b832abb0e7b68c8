/*
 * Decodes UTF-8 text one sequence at a time and turns each code point into one byte, directly or
 * by searching a small table.
 */
#include "core/AnsiText.h"

#include <array>
#include <cstdint>

#include "platform/Utf8.h"

namespace kwz {

namespace {
// Code points of Windows-1252 0x80..0x9F (0 where the code is unused).
constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Code points 0x80..0x9F do not pass straight through: they miss the table and give 0. 0x20AC, at
// index 0, gives 0x80.
char CodeOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return 0;
}
}  // namespace

std::string ToAnsiCodes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const platform::Utf8Sequence seq = platform::DecodeUtf8(s, i);
    // Length 0 means nothing was decoded, so the loop must step one byte itself or it would never
    // end.
    if (seq.length == 0) {
      out.push_back(s[i++]);
      continue;
    }
    out.push_back(CodeOf(seq.codePoint));
    i += seq.length;
  }
  return out;
}

}  // namespace kwz
