#pragma once
// Where the game's files live, and how the game replaces a file it owns.
#include <filesystem>
#include <string>

namespace vantorel {

// The folder of the running program (its data folder game/ lies beside it).
std::filesystem::path ProgramFolder();

// Writes data to a temporary file beside file and renames it into place, so that a
// failure never leaves half a file. False on any failure (the old file stays).
bool ReplaceFile(const std::filesystem::path& file, const std::string& data);

}  // namespace vantorel
