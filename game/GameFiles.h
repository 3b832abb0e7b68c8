#pragma once
// Where the game's files live.
#include <filesystem>

namespace vantorel {

// The folder of the running program (its data folder game/ lies beside it).
std::filesystem::path ProgramFolder();

}  // namespace vantorel
