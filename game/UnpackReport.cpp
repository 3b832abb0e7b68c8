#include "UnpackReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <kwz210/OwnFiles.h>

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

std::string UnpackFailureText(const std::filesystem::path& folder, const std::string& archive, int systemCause,
                              const std::string& engineText) {
  std::error_code ec;
  const auto space = std::filesystem::space(folder, ec);
  const int64_t freeBytes = ec ? -1 : static_cast<int64_t>(space.available);
  return "Media archive " + (folder / archive).string() + " could not be unpacked: " +
         UnpackFailureCause(SizeOf(folder / archive), freeBytes, systemCause, engineText) +
         ". The game may lack pictures, levels or sounds.";
}

}  // namespace vantorel
