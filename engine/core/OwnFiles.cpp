#include <kwz210/OwnFiles.h>

#include "platform/Paths.h"

namespace kwz {

// On failure errno holds the system's cause, for the caller's message.
bool ReplaceOwnFile(std::string_view path, std::string_view data) { return platform::WriteFileAtomic(path, data); }

int RemoveStaleTempFiles(std::string_view folder) { return platform::RemoveStaleTempFiles(platform::SlashPath(folder)); }

}  // namespace kwz
