#pragma once
// Names that come from data (archive entries, pack indexes) and must stay inside the
// folder they are unpacked into, and the files written under them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kwz {

// True for a bare file name: not empty, not "." or "..", and free of "/", "\", ":" (drives
// and streams) and control characters, so that folder & name never leaves the folder.
bool IsPlainFileName(std::string_view name);

// The text after the last "\" or "/" of a path.
std::string FileNamePart(std::string_view path);

// Writes data as the file at path, replacing any file of that name: the old file is
// removed and the new one is written under a temporary name and renamed into place, so a
// failure never leaves half a file. (A rename onto an existing name makes the file system
// flush the new file at once, which slows an unpack of many files down several times.)
bool ReplaceFile(const std::string& path, std::string_view data);
// The same for a file of length bytes that fill hands out in pieces of at most 1 MB
// (fill(buffer, n) puts the next n bytes into buffer, or returns false when it cannot):
// however large the file, only one piece is held. The old file goes only once the new
// one is whole. On failure errno holds the system's cause of a write that failed (ENOSPC
// for a full disk), 0 when fill failed.
bool ReplaceFileInPieces(const std::string& path, uint64_t length, const std::function<bool(char*, size_t)>& fill);
// The removal ReplaceFile does first: a file of that name, or a link to a file or to
// nothing; never a folder, a named pipe, a socket, a device or a link to one of those.
void RemoveOldFile(const std::string& path);

}  // namespace kwz
