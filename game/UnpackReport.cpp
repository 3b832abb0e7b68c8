#include "UnpackReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <kwz210/OwnFiles.h>
#include "TextCase.h"

namespace vantorel {

namespace {

// Only the end of a stray log matters; a huge one is not read whole.
constexpr std::uintmax_t MaxTakenBytes = 16 * 1024;

int64_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// The last line of the engine's text that says something: not a separator, not the
// "Error: (UnPack)" heading, without its time stamp.
std::string EngineReason(const std::string& text) {
  std::string reason;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "YYYY-MM-DD HH:MM:SS " opens every line that is not a separator.
    if (line.size() > 20 && line[4] == '-' && line[13] == ':') line = line.substr(20);
    if (line.empty() || line[0] == '-' || line.rfind("Error: (", 0) == 0) continue;
    reason = line;
  }
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

}  // namespace

UnpackLogCatch::UnpackLogCatch(std::filesystem::path folder) : log_(std::move(folder) / "data.log") {
  const int64_t size = SizeOf(log_);
  existed_ = size >= 0;
  before_ = existed_ ? static_cast<std::uintmax_t>(size) : 0;
}

std::string UnpackLogCatch::Take(const std::filesystem::path& mainLog) {
  const int64_t size = SizeOf(log_);
  std::error_code ec;
  if (size < 0 || static_cast<std::uintmax_t>(size) <= before_) {
    // A log that the unpack made and left empty goes all the same.
    if (size == 0 && !existed_) std::filesystem::remove(log_, ec);
    return "";
  }
  const std::uintmax_t grown = static_cast<std::uintmax_t>(size) - before_;
  const std::uintmax_t skip = grown > MaxTakenBytes ? grown - MaxTakenBytes : 0;
  std::string text;
  {
    // The engine's log of the unpack, and the main log: files, read and appended without
    // waiting on a pipe in their place.
    const int in = kwz::OpenOwnFile(log_.string(), O_RDONLY);
    if (in >= 0) {
      text.resize(static_cast<size_t>(grown - skip));
      const ssize_t n = ::pread(in, text.data(), text.size(), static_cast<off_t>(before_ + skip));
      text.resize(n > 0 ? static_cast<size_t>(n) : 0);
      ::close(in);
    }
  }
  if (!text.empty()) {
    const int out = kwz::OpenOwnFile(mainLog.string(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      // The report is also on standard error and in errors.log: a short write loses little.
      [[maybe_unused]] const ssize_t written = ::write(out, text.data(), text.size());
      ::close(out);
    }
  }
  if (existed_) {
    std::filesystem::resize_file(log_, before_, ec);
  } else {
    std::filesystem::remove(log_, ec);
  }
  return text;
}

bool ArchivePresent(const std::filesystem::path& archive) { return SizeOf(archive) >= 2; }

std::string UnpackFailureCause(int64_t archiveBytes, int64_t freeBytes, int systemCause,
                               const std::string& engineText) {
  if (freeBytes >= 0 && freeBytes < archiveBytes) {
    return "the disk is full (" + std::to_string(freeBytes) + " bytes free, " + std::to_string(archiveBytes) +
           " needed)";
  }
  if (systemCause != 0) return "its files could not be written (" + kwz::OwnFileErrorText(systemCause) + ")";
  const std::string reason = EngineReason(engineText);
  return reason.empty() ? "the archive could not be read or its files not written" : reason;
}

namespace {

// What a file of this mode is, in words; empty for a regular file.
std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

// What stands at path that an unpack does not replace; empty for nothing, a file, a link
// to a file or a link to nothing.
std::string BlockingKind(const std::filesystem::path& path) {
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0) return "";
  if (!S_ISLNK(own.st_mode)) return KindOf(own.st_mode);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return "";
  const std::string kind = KindOf(target.st_mode);
  return kind.empty() ? "" : "a link to " + kind;
}

}  // namespace

std::string BlockedEntryText(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    // The engine writes into the file of that name, else one whose name differs only in case.
    std::filesystem::path place = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(place, ec))) {
      for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (LowerCase(it->path().filename().string()) == LowerCase(name)) {
          place = it->path();
          break;
        }
      }
    }
    if (const std::string kind = BlockingKind(place); !kind.empty()) return place.string() + " is " + kind;
  }
  return "";
}

std::string UnpackFailureText(const std::filesystem::path& folder, const std::string& archive, int systemCause,
                              const std::string& engineText, const std::string& blocked) {
  std::error_code ec;
  const auto space = std::filesystem::space(folder, ec);
  const int64_t freeBytes = ec ? -1 : static_cast<int64_t>(space.available);
  const std::string inTheWay = blocked.empty() ? "" : " " + blocked + ", which the unpack leaves as it is.";
  return "Media archive " + (folder / archive).string() + " could not be unpacked: " +
         UnpackFailureCause(SizeOf(folder / archive), freeBytes, systemCause, engineText) + "." + inTheWay +
         " The game may lack pictures, levels or sounds.";
}

}  // namespace vantorel
