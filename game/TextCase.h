#pragma once
// Case folding for the game's names and keys (ASCII, as the file names and keys are).
#include <string>
#include <string_view>

namespace vantorel {

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

}  // namespace vantorel
