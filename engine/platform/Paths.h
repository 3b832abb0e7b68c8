#pragma once
// Portable paths. The engine and the game take paths written with "\" or "/"; on disk
// they are written with "/". A name that differs from the file on disk only in case is
// found, so data written on a case-blind system still loads.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileDescriptor.h"

namespace kwz::platform {

// "\" becomes "/"; nothing else changes.
std::string SlashPath(std::string_view path);

// The path to open: SlashPath, then, when that does not exist, each component looked up
// without regard to case. A path that still is not found comes back as SlashPath.
std::filesystem::path ResolvePath(std::string_view path);

// True when the file exists and holds at least 2 bytes; every failure is False.
bool FileHasData(std::string_view path);

// The size of a file, or -1 when it cannot be read.
int64_t FileSize(std::string_view path);

// Whether an atomic write waits for the disk. Files the system keeps (settings, scores,
// archives) do: the file reaches the disk before the rename and the rename before the
// write returns, so a power cut leaves the old file or the new one. Scratch files that are
// deleted again (unpacked media) skip the waits, which would slow an unpack ten times.
enum class Durability { Durable, Scratch };

// Writes data to a temporary file beside path and renames it into place, so that a
// failure never leaves half a file. Returns false on any failure (nothing is changed),
// with errno set to the system's cause (ENOSPC for a full disk). A named pipe, a device or
// a folder at path is neither waited on nor replaced (see OpenRegularFile).
bool WriteFileAtomic(std::string_view path, std::string_view data, Durability durability = Durability::Durable);

// The temporary name of an atomic write of path by this process: path + ".tmp" + pid.
std::filesystem::path AtomicTempName(const std::filesystem::path& path);

// Removes the temporary files of atomic writes of names (the file names written in folder)
// that a killed process left there: those of a process that no longer runs, and any older
// than an hour. Any other name stays, though it look like a temporary one. Returns how
// many it removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The same, piece by piece: the pieces go to a temporary file beside path, which Commit
// renames into place. A writer that is not committed removes its temporary file. The
// temporary file is always created new: what already bears its name (a link, a pipe) is
// removed, never written through; a folder there fails the write (EISDIR).
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string_view path, Durability durability = Durability::Durable);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once anything has failed.
  bool Write(std::string_view data);
  bool Commit();
  // The errno of the first failure, 0 while none.
  int Error() const { return error_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  Durability durability_;
  FileDescriptor fd_;
  bool created_ = false;
  bool failed_ = false;
  bool committed_ = false;
  int error_ = 0;
};

// Reads a whole regular file of at most maxBytes, opened without waiting on a named pipe
// or a device (see OpenRegularFile). Returns false with errno the cause when it is
// missing, not a regular file, larger (EFBIG) or unreadable.
bool ReadFileLimited(std::string_view path, std::string& out, int64_t maxBytes);

// Opens in (binary) on the regular file at path, without waiting on a named pipe or a
// device (see OpenRegularFile); false, with in closed and errno the cause, otherwise.
bool OpenRegularStream(std::ifstream& in, const std::filesystem::path& path);

}  // namespace kwz::platform
