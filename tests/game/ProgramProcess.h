#pragma once
// The built game program run as a child process from a copy of its own in a scratch
// folder (so that it writes its files there), with the environment the test gives it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"

extern char** environ;

namespace vantorel::test {

inline std::filesystem::path BuiltProgramFolder() { return KWZ_PROGRAM_DIR; }
inline bool ProgramBuilt() { return std::filesystem::exists(BuiltProgramFolder() / "vantorel"); }
// Why a test of the built program is skipped (the build makes the program with the test
// program, so only a program removed since is missing).
inline std::string ProgramMissing() {
  return "the program " + (BuiltProgramFolder() / "vantorel").string() +
         " is not there: build the target vantorel (cmake --build <build folder> --target vantorel)";
}

// Copies the program and its engine into dir, and with withGame its game folder (the
// archives and the shipped settings and scores).
inline void CopyProgram(const std::filesystem::path& dir, bool withGame) {
  for (const auto& e : std::filesystem::directory_iterator(BuiltProgramFolder())) {
    const std::string name = e.path().filename().string();
    if (name == "vantorel" || name.rfind("libkwz210.so", 0) == 0 || (withGame && name == "game")) {
      std::filesystem::copy(e.path(), dir / name,
                            std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive);
    }
  }
}

// This process's environment less the variables named.
inline std::vector<std::string> EnvironmentWithout(std::initializer_list<const char*> names) {
  std::vector<std::string> env;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string var = *v;
    bool dropped = false;
    for (const char* name : names) dropped = dropped || var.rfind(std::string(name) + "=", 0) == 0;
    if (!dropped) env.push_back(var);
  }
  return env;
}

// The strings as the null-terminated array of pointers that exec takes; they must outlive
// it.
inline std::vector<char*> ExecArray(std::vector<std::string>& strings) {
  std::vector<char*> array;
  for (auto& s : strings) array.push_back(s.data());
  array.push_back(nullptr);
  return array;
}

// Starts args[0] (looked up on PATH) with its standard error going to errors; 0 when it
// cannot be started.
inline pid_t StartProcess(std::vector<std::string> args, std::vector<std::string> env, const std::string& errors) {
  const std::vector<char*> argv = ExecArray(args), envp = ExecArray(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = 0;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Starts program (a path) with its standard output going nowhere and every write it makes
// to a file failing as on a disk full from the start: a file size limit of 0 (creating
// an empty file still works), the signal of a write past it ignored. It holds for root
// too. Standard error cannot go to a file, so it goes into a pipe whose read end is put
// in errors (see ReadToEnd). 0 when the program cannot be started.
inline pid_t StartProcessOnFullDisk(std::vector<std::string> args, std::vector<std::string> env, int& errors) {
  const std::vector<char*> argv = ExecArray(args), envp = ExecArray(env);
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
  const pid_t child = ::fork();
  if (child == 0) {
    // Only system calls between fork and exec: the test program may run threads.
    ::dup2(pipeEnds[1], 2);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 1);
    // Kept across exec: the limit, and the signal ignored.
    const kwz::test::FileSizeLimit full(0);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    return 0;
  }
  errors = pipeEnds[0];
  return child;
}

// What fd gives until every writer has closed it, or until timeoutMs have passed; fd is
// closed.
inline std::string ReadToEnd(int fd, int timeoutMs) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Kills and reaps child when it is a child of this process that is still running, so
// that a test stopped half-way by a failed assertion leaves no game behind.
inline void EndIfRunning(pid_t child) {
  if (child > 0 && ::waitpid(child, nullptr, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
}

// Where the main thread of a running process waits when it waits on a pipe (a named
// pipe's open or read or write): the kernel's name for the wait; empty otherwise.
inline std::string PipeWait(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/wchan");
  std::string where;
  std::getline(in, where);
  for (const char* pipe : {"wait_for_partner", "pipe_read", "pipe_write", "fifo_open"}) {
    if (where == pipe) return where;
  }
  return "";
}

// The child's wait status once it ends, or nothing when it has not ended within
// timeoutMs (it is then killed and reaped).
inline std::optional<int> WaitForEnd(pid_t child, int timeoutMs) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (fd >= 0) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeoutMs);
    ::close(fd);
    if (polled == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      return std::nullopt;
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return std::nullopt;
  return status;
}

}  // namespace vantorel::test
