#pragma once
// The game program from start to end.
#include <filesystem>
#include <string>

namespace vantorel {

// Starts the engine and the game, runs the frame loop and ends in order; the exit code:
// 0 after an orderly end, 1 after a fatal error.
int Main(const std::string& commandLine, const std::filesystem::path& programFolder);

}  // namespace vantorel
