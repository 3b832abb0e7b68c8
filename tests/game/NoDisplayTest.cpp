// The program started without any display and without a video driver asked for: it must
// say so and end, not run unseen on a driver that shows nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace vantorel {
namespace {

TEST(NoDisplay, ProgramSaysNoDisplayWasFoundAndEnds) {
  const std::filesystem::path built(KWZ_PROGRAM_DIR);
  if (!std::filesystem::exists(built / "vantorel")) GTEST_SKIP() << "the program is not built";
  // A copy of its own, so that it writes its files into a scratch folder.
  kwz::test::TempDir dir;
  for (const auto& e : std::filesystem::directory_iterator(built)) {
    const std::string name = e.path().filename().string();
    if (name == "vantorel" || name.rfind("libkwz210.so", 0) == 0) {
      std::filesystem::copy(e.path(), dir / name, std::filesystem::copy_options::copy_symlinks);
    }
  }

  std::vector<std::string> env;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string var = *v;
    if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        var.rfind("SDL_VIDEODRIVER=", 0) == 0)
      continue;
    env.push_back(var);
  }
  std::vector<char*> envp;
  for (auto& var : env) envp.push_back(var.data());
  envp.push_back(nullptr);

  // A program that ran on unseen would be stopped after 30 s and fail the test.
  const std::string program = (dir / "vantorel").string();
  const std::string errors = (dir / "stderr.txt").string();
  std::vector<std::string> args = {"timeout", "30", program};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, "timeout", &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(kwz::test::ReadFile(errors).find("No display was found"), std::string::npos)
      << kwz::test::ReadFile(errors);
}

}  // namespace
}  // namespace vantorel
