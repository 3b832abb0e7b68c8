#pragma once
// Inside the platform layer only: one owned POSIX file descriptor, closed when it goes.
#include <sys/types.h>

#include <cerrno>

#include <string_view>
#include <utility>

namespace kwz::platform {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives up ownership: the descriptor (or -1) is the caller's to close.
  int Release() { return std::exchange(fd_, -1); }
  // False when closing reports a failure (the last writes may be lost); true when none is open.
  bool Close();

 private:
  int fd_ = -1;
};

// The errno of a path that is there but is neither a regular file nor a folder (a named
// pipe, a device, a socket): the kernel's own answer to a pipe opened for writing that
// nobody reads.
inline constexpr int NotRegularFileError = ENXIO;

// Why a file of this mode is not taken for a regular one: 0 when it is one, EISDIR for a
// folder, NotRegularFileError for anything else.
int NotRegularCause(mode_t mode);

// Opens path with flags (O_CLOEXEC added) as a regular file, without ever waiting on what
// lies there: a named pipe or a device in place of a file would hold the open, or the
// first read, for good, and no signal would end the wait. The open does not block
// (O_NONBLOCK, cleared again once the file is known to be regular); anything but a
// regular file is closed at once and refused with errno EISDIR for a folder and
// NotRegularFileError otherwise.
FileDescriptor OpenRegularFile(const char* path, int flags, mode_t mode = 0);
// The cause of a failed OpenRegularFile in words ("not a regular file" for what it refuses).
const char* FileErrorText(int cause);

// Writes all of data to fd, taking up after interruptions; false with errno set on a
// failure (ENOSPC for a write that took nothing).
bool WriteAll(int fd, std::string_view data);

}  // namespace kwz::platform
