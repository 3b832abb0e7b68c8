#pragma once
// What an unpack of the game's media leaves to tell. The engine writes its log into its
// media folder, which during an unpack is the archive's folder: those lines are taken out
// again, go to the engine's own log, and a failed unpack reaches errors.log with its cause.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorel {

class UnpackLogCatch {
 public:
  // Notes how far folder's data.log reached before the unpack.
  explicit UnpackLogCatch(std::filesystem::path folder);
  // The text the unpack logged in the folder. It is appended to mainLog and the folder's
  // log is put back as it was (removed when there was none).
  std::string Take(const std::filesystem::path& mainLog);

 private:
  std::filesystem::path log_;
  std::uintmax_t before_ = 0;
  bool existed_ = false;
};

// The archive holds data (at least 2 bytes).
bool ArchivePresent(const std::filesystem::path& archive);

// Why an unpack of an archive of archiveBytes failed: the disk is full (less free than
// the archive holds), else the system's cause of a file that could not be written
// (systemCause, an errno value; 0 for none), else the engine's reason from its logged
// text.
std::string UnpackFailureCause(int64_t archiveBytes, int64_t freeBytes, int systemCause,
                               const std::string& engineText);

// What takes the place of the first of names (the archive's files) in folder that the
// unpack does not write over: "<path> is a named pipe" (a folder, a socket, a device, or
// a link to one of them). Empty when every place is free or a file's.
std::string BlockedEntryText(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The errors.log text of a failed unpack of archive in folder; blocked (BlockedEntryText)
// names the file in the way, when there is one.
std::string UnpackFailureText(const std::filesystem::path& folder, const std::string& archive, int systemCause,
                              const std::string& engineText, const std::string& blocked = {});

}  // namespace vantorel
