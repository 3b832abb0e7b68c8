#pragma once
// Files a program owns (settings, scores, records), read and replaced safely: a named
// pipe or a device where such a file should be is refused at once, never waited on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <kwz210/Export.h>

namespace kwz {

// Writes data to a temporary file beside path and renames it into place, so that a
// failure never leaves half a file. False on any failure (the old file stays), with errno
// the cause; what is at path and is not a regular file is left as it is.
KWZ_API bool ReplaceOwnFile(std::string_view path, std::string_view data);

// Reads the whole regular file at path when it holds at most maxBytes. False with errno
// the cause otherwise: ENOENT when it is missing, EFBIG when it is larger, EISDIR for a
// folder, OwnFileNotRegular for anything else (a named pipe, a device).
KWZ_API bool ReadOwnFile(std::string_view path, std::string& out, int64_t maxBytes);

// Opens the regular file at path with the open(2) flags and mode, without waiting on what
// it is; the descriptor is the caller's to close. -1 with errno the cause, as above.
KWZ_API int OpenOwnFile(std::string_view path, int flags, int mode = 0);

// The errno of a path that is neither a regular file nor a folder.
KWZ_API extern const int OwnFileNotRegular;

// The words for a cause of the functions here: the system's text, and for
// OwnFileNotRegular that the file is not a regular one.
KWZ_API std::string OwnFileErrorText(int cause);

// Removes the temporary files that a killed writer left in folder: those of an atomic
// write (a name + ".tmp" + a process id) of one of names, of a process that no longer
// runs or older than an hour. A file of any other name stays, whatever it looks like.
// Returns how many went.
KWZ_API int RemoveStaleTempFiles(std::string_view folder, const std::vector<std::string>& names);

}  // namespace kwz
