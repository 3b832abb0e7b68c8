#pragma once
// The engine log: data.log in the media folder, one line per call, opened and closed
// for every line so that it can be read while the engine runs. Writing never fails its
// caller: any error ends the call silently.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kwz {

class Error;

// One line; a text that begins with "-" is written alone, any other after the date and
// time. reset empties the file first.
void WriteLog(std::string_view txt, bool reset = false);

// The error block of a trapped error: the dash line, "Error: (<procedure>)", the extra
// lines, then the source, number and description.
void WriteErrorBlock(std::string_view procedure, std::initializer_list<std::string> extraLines,
                     std::string_view source, int32_t number, std::string_view description);

// The block for a caught exception (a kwz::Error gives its number and source).
void WriteErrorBlock(std::string_view procedure, std::initializer_list<std::string> extraLines,
                     const std::exception& error);

// The block of a failure that a called procedure or a check reported rather than an
// error raised here: an empty source, number 0 and an empty description. (The called
// procedure's own block, where it writes one, carries the error itself.)
void WriteReportedFailureBlock(std::string_view procedure, std::initializer_list<std::string> extraLines);

// The separator line of the log: 38 dashes.
inline constexpr std::string_view LogSeparator = "--------------------------------------";

}  // namespace kwz
