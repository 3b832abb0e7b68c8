#include <kwz210/OwnFiles.h>

#include "platform/Paths.h"

namespace kwz {

// On failure errno holds the system's cause, for the caller's message.
bool ReplaceOwnFile(std::string_view path, std::string_view data) { return platform::WriteFileAtomic(path, data); }

bool ReadOwnFile(std::string_view path, std::string& out, int64_t maxBytes) {
  return platform::ReadFileLimited(path, out, maxBytes);
}

int OpenOwnFile(std::string_view path, int flags, int mode) {
  // Handed over to the caller, who closes it.
  return platform::OpenRegularFile(platform::SlashPath(path).c_str(), flags, static_cast<mode_t>(mode)).Release();
}

const int OwnFileNotRegular = platform::NotRegularFileError;

std::string OwnFileErrorText(int cause) {
  return platform::FileErrorText(cause);
}

int RemoveStaleTempFiles(std::string_view folder, const std::vector<std::string>& names) {
  return platform::RemoveStaleTempFiles(platform::SlashPath(folder), names);
}

}  // namespace kwz
