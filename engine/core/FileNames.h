#pragma once
// Names that come from data (archive entries, pack indexes) and must stay inside the
// folder they are unpacked into.
#include <string>
#include <string_view>

namespace kwz {

// True for a bare file name: not empty, not "." or "..", and free of "/", "\", ":" (drives
// and streams) and control characters, so that folder & name never leaves the folder.
bool IsPlainFileName(std::string_view name);

// The text after the last "\" or "/" of a path.
std::string FileNamePart(std::string_view path);

}  // namespace kwz
