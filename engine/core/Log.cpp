#include "core/Log.h"

#include <ctime>
#include <filesystem>

#include <fcntl.h>

#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "core/Trapped.h"
#include "platform/Paths.h"

namespace kwz {

namespace {
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}
}  // namespace

void WriteLog(std::string_view txt, bool reset) {
  CoreState& s = State();
  if (!s.LogState) return;
  const std::string path = platform::SlashPath(s.MediaPath + "data.log");
  // A line that cannot be written whole (a full disk) leaves the log as it was: no half
  // line, and no empty log that this call made.
  std::error_code ec;
  const std::uintmax_t before = std::filesystem::file_size(path, ec);
  const bool existed = !ec;
  // Opened without waiting: a named pipe in its place would hold the engine for good.
  platform::FileDescriptor out =
      platform::OpenRegularFile(path.c_str(), O_WRONLY | O_CREAT | (reset ? O_TRUNC : O_APPEND), 0644);
  if (!out) return;
  const std::string line =
      (!txt.empty() && txt.front() == '-' ? std::string(txt) : Timestamp() + ' ' + std::string(txt)) + "\r\n";
  const bool written = platform::WriteAll(out.get(), line);
  if (out.Close() && written) return;
  if (!existed) {
    std::filesystem::remove(path, ec);
  } else {
    std::filesystem::resize_file(path, reset ? 0 : before, ec);
  }
}

void WriteErrorBlock(std::string_view procedure, std::initializer_list<std::string> extraLines,
                     std::string_view source, int32_t number, std::string_view description) {
  WriteLog(LogSeparator);
  WriteLog("Error: (" + std::string(procedure) + ")");
  for (const auto& line : extraLines) WriteLog(line);
  WriteLog("Source: " + std::string(source));
  WriteLog("Number: " + std::to_string(number));
  WriteLog("Description: " + std::string(description));
}

void WriteReportedFailureBlock(std::string_view procedure, std::initializer_list<std::string> extraLines) {
  WriteErrorBlock(procedure, extraLines, "", 0, "");
}

void WriteErrorBlock(std::string_view procedure, std::initializer_list<std::string> extraLines,
                     const std::exception& error) {
  const Error e = AsError(error);
  WriteErrorBlock(procedure, extraLines, e.Source(), e.Number(), e.Description());
}

}  // namespace kwz
