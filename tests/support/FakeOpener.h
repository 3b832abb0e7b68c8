#pragma once
// For tests of handing an address to the desktop's opener: a stand-in opener on PATH that
// talks on both output streams, records the address it got and its process id, and then
// keeps running like a browser; and a capture of the test's own terminal streams.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TestSupport.h"

namespace kwz::test {

// Sets PATH for the life of the object.
class PathOverride {
 public:
  explicit PathOverride(const std::string& path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~PathOverride() { setenv("PATH", old_.c_str(), 1); }
  PathOverride(const PathOverride&) = delete;
  PathOverride& operator=(const PathOverride&) = delete;

 private:
  std::string old_;
};

// Standard output and error of this process go to a file until Restore; whatever a
// process started meanwhile inherited keeps writing there afterwards.
class TerminalCapture {
 public:
  explicit TerminalCapture(std::filesystem::path file) : file_(std::move(file)) {
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = ::dup(1);
    savedErr_ = ::dup(2);
    std::FILE* f = std::fopen(file_.c_str(), "w");
    if (f == nullptr) return;
    ::dup2(::fileno(f), 1);
    ::dup2(::fileno(f), 2);
    std::fclose(f);
  }
  ~TerminalCapture() { Restore(); }
  TerminalCapture(const TerminalCapture&) = delete;
  TerminalCapture& operator=(const TerminalCapture&) = delete;

  void Restore() {
    if (savedOut_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut_, 1);
    ::dup2(savedErr_, 2);
    ::close(savedOut_);
    ::close(savedErr_);
    savedOut_ = savedErr_ = -1;
  }
  std::string Text() const { return ReadFile(file_); }

 private:
  std::filesystem::path file_;
  int savedOut_ = -1, savedErr_ = -1;
};

// An executable "xdg-open" in `dir`. It writes a line to each output stream as a failing
// opener does, stores the address in "<dir>/opened" and its process id in "<dir>/pid"
// (each complete once it exists), and then runs on for half a minute.
inline void WriteFakeOpener(const std::filesystem::path& dir) {
  const std::string d = dir.string();
  WriteFile(dir / "xdg-open",
            "#!/bin/sh\n"
            "echo \"opening $1\"\n"
            "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
            "printf '%s' \"$1\" > '" + d + "/opened.part' && mv '" + d + "/opened.part' '" + d + "/opened'\n"
            "echo $$ > '" + d + "/pid.part' && mv '" + d + "/pid.part' '" + d + "/pid'\n"
            "exec sleep 30\n");
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
}

// Waits (in real time: another process writes it) until `file` exists.
inline bool WaitForFile(const std::filesystem::path& file, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Ends the fake opener that recorded its process id in `dir`.
inline void StopFakeOpener(const std::filesystem::path& dir) {
  if (!WaitForFile(dir / "pid")) return;
  const int pid = std::atoi(ReadFile(dir / "pid").c_str());
  if (pid > 1) ::kill(pid, SIGTERM);
}

}  // namespace kwz::test
