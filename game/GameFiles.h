#pragma once
// Where the game's files live: its data (the archives) beside the program, and the files
// it writes (settings, scores, logs, unpacked media) there too unless an installed,
// read-only program folder sends them to the user's data folder.
#include <filesystem>

namespace vantorel {

// The folder of the running program (its data folder game/ lies beside it).
std::filesystem::path ProgramFolder();

// $XDG_DATA_HOME/vantorel, else $HOME/.local/share/vantorel (the account's home folder
// when HOME is unset). A relative XDG_DATA_HOME counts as unset, as the XDG rules say.
std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home);
std::filesystem::path UserDataFolder();

// The process may create files in folder (a read-only mount counts, even for root).
bool FolderWritable(const std::filesystem::path& folder);

// The folder the game writes its files under, in the same layout as the program's.
std::filesystem::path GameWriteFolder(const std::filesystem::path& programFolder, bool programFolderWritable);

}  // namespace vantorel
