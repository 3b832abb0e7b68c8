#pragma once
// The program's command line, as the player typed it.
#include <string>

namespace vantorel {

// The arguments after the program's name, joined with blanks.
std::string JoinArguments(int argc, const char* const* argv);

// The value of Key in the command line: the key is found regardless of case, the one
// character right behind it (an "=" or ":") is skipped, and the value runs to Delimiter
// or to the end of the line, with its case as typed. "" when the key is absent or the
// delimiter stands right behind the key.
std::string GetCommandArg(const std::string& commandLine, const std::string& Key, const std::string& Delimiter);

}  // namespace vantorel
