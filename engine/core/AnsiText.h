#pragma once
// The Windows-1252 codes of UTF-8 text, as the engine's bitmap fonts index characters.
#include <string>
#include <string_view>

namespace kwz {

// One byte per character: its Windows-1252 code, or 0 for a character that has none.
// A byte that is not valid UTF-8 is taken as a code of its own (text saved as 1252).
std::string ToAnsiCodes(std::string_view utf8);

}  // namespace kwz
