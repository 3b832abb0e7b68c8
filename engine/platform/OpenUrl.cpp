#include "platform/OpenUrl.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace kwz::platform {

namespace {

constexpr const char* kOpener = "xdg-open";

// The first executable `name` in the folders of PATH; "" when there is none.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

class SpawnActions {
 public:
  SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  // Standard input, output and error all on /dev/null.
  bool Silence() {
    return ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { ok_ = posix_spawnattr_init(&attr_) == 0; }
  ~SpawnAttributes() {
    if (ok_) posix_spawnattr_destroy(&attr_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  // A new session: no controlling terminal, so not even /dev/tty reaches the program's.
  bool NewSession() {
#ifdef POSIX_SPAWN_SETSID
    return ok_ && posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID) == 0;
#else
    return ok_;
#endif
  }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
  bool ok_ = false;
};

}  // namespace

bool OpenUrl(const std::string& url) {
  const std::string opener = FindOnPath(kOpener);
  if (url.empty() || opener.empty()) return false;
  SpawnActions actions;
  SpawnAttributes attributes;
  if (!actions.Silence() || !attributes.NewSession()) return false;
  // A shell starts the opener in the background and ends at once: the program waits only
  // for the shell, and the opener, no child of the program, leaves no zombie behind.
  const char* argv[] = {"sh", "-c", "\"$1\" \"$2\" &", "sh", opener.c_str(), url.c_str(), nullptr};
  pid_t shell = 0;
  if (posix_spawn(&shell, "/bin/sh", actions.get(), attributes.get(), const_cast<char* const*>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(shell, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A program that ignores SIGCHLD has its children reaped for it.
  if (waited < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kwz::platform
