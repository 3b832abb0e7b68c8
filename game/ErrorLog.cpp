#include "ErrorLog.h"

#include <clocale>
#include <cstdio>
#include <ctime>

#include <kwz210/Error.h>

namespace vantorel {

void ErrorLog::OpenErrorLog(const std::filesystem::path& file) {
  CloseErrorLog();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) kwz::Raise(kwz::err::PathFileAccessError, "Vantorel", "Path/File access error: " + file.string());
}

void ErrorLog::WriteErrorLog(const std::string& Text) {
  const std::string record = Text + LogLineEnd + LogLineEnd + LogLineEnd;
  if (!out_.is_open()) {
    std::fputs(record.c_str(), stderr);
    return;
  }
  out_ << record;
  out_.flush();
}

void ErrorLog::CloseErrorLog() {
  if (out_.is_open()) out_.close();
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
