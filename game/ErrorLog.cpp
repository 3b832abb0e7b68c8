#include "ErrorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <kwz210/Error.h>
#include <kwz210/OwnFiles.h>

namespace vantorel {

void ErrorLog::OpenErrorLog(const std::filesystem::path& file) {
  CloseErrorLog();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A named pipe in its place would hold the start-up for good: refused at once.
  fd_ = kwz::OpenOwnFile(file.string(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (fd_ < 0) {
    kwz::Raise(kwz::err::PathFileAccessError, "Vantorel",
               "Path/File access error: " + file.string() + " (" + kwz::OwnFileErrorText(errno) + ")");
  }
  file_ = file;
  size_ = 0;
  failed_ = false;
}

void ErrorLog::WriteErrorLog(const std::string& Text, bool alsoToStandardError) {
  const std::string record = Text + LogLineEnd + LogLineEnd + LogLineEnd;
  if (fd_ < 0) {
    std::fputs(record.c_str(), stderr);
    return;
  }
  // Every entry is tried, also after one failed: a full disk may have room again.
  size_t done = 0;
  int cause = 0;
  while (done < record.size()) {
    const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without a cause can only be a full disk.
      cause = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (cause == 0) {
    size_ += static_cast<off_t>(done);
    if (alsoToStandardError) std::fputs(record.c_str(), stderr);
    return;
  }
  if (done > 0 && ::ftruncate(fd_, size_) != 0) size_ += static_cast<off_t>(done);
  failed_ = true;
  std::fprintf(stderr, "Vantorel: %s could not be written (%s); the entry follows.\n%s", file_.c_str(),
               std::strerror(cause), record.c_str());
}

void ErrorLog::CloseErrorLog() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (failed_ && size_ == 0) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }
}

std::string HandledErrorEntry(const std::string& when, const std::string& ClassName, const std::string& ProcName,
                              int32_t ErrNumber, const std::string& ErrText) {
  std::string entry = when + LogLineEnd;
  entry += "Handled Error Occurred in " + ClassName + "." + ProcName + LogLineEnd;
  entry += "Error Number: " + std::to_string(ErrNumber) + LogLineEnd;
  entry += "Error: " + ErrText + LogLineEnd;
  return entry;
}

std::string CurrentDateTimeText() {
  // The regional format is the user's, as the environment sets it.
  static const bool localeSet = std::setlocale(LC_TIME, "") != nullptr;
  (void)localeSet;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const size_t n = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, n);
}

}  // namespace vantorel
