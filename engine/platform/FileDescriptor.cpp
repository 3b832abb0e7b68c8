/*
 * Hands out descriptors that are proven to be regular files, or a closed one with errno telling
 * why, and writes whole buffers to them. An open passes through fstat before the caller sees it,
 * and refusals share one helper that keeps the cause in errno.
 */
#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace kwz::platform {

// fd_ becomes -1 before the result is known, so a failed close is not repeated on a number that
// may by then belong to another file.
bool FileDescriptor::Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

namespace {

// A closed descriptor, with errno the cause (closing must not change it).
FileDescriptor Refused(FileDescriptor& fd, int cause) {
  fd.Close();
  errno = cause;
  return FileDescriptor();
}

}  // namespace

int NotRegularCause(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : NotRegularFileError;
}

FileDescriptor OpenRegularFile(const char* path, int flags, mode_t mode) {
  FileDescriptor fd(::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Refused(fd, errno);
  if (const int cause = NotRegularCause(st.st_mode)) return Refused(fd, cause);
  // A caller that passed O_NONBLOCK keeps it.
  if ((flags & O_NONBLOCK) == 0) {
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return Refused(fd, errno);
  }
  return fd;
}

const char* FileErrorText(int cause) {
  return cause == NotRegularFileError ? "not a regular file" : std::strerror(cause);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without a cause can only be a full disk.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A short write is normal: 4 of 10 bytes taken leaves 6 for the next turn.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace kwz::platform
