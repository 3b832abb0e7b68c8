#pragma once
// Files a program owns (settings, scores), replaced safely.
#include <string_view>

#include <kwz210/Export.h>

namespace kwz {

// Writes data to a temporary file beside path and renames it into place, so that a
// failure never leaves half a file. False on any failure (the old file stays).
KWZ_API bool ReplaceOwnFile(std::string_view path, std::string_view data);

// Removes the temporary files that a killed writer left in folder (only those of the
// engine's own naming, of a process that no longer runs). Returns how many went.
KWZ_API int RemoveStaleTempFiles(std::string_view folder);

}  // namespace kwz
