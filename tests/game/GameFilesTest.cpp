// Where the game writes: the program's folder, or the user's data folder when that one
// cannot take files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "GameFiles.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::TempDir;

TEST(UserDataFolder, FollowsTheXdgRules) {
  EXPECT_EQ(UserDataFolder("/data/home", "/home/ann"), "/data/home/vantorel");
  // Unset, empty or relative: the default under the home folder.
  EXPECT_EQ(UserDataFolder(nullptr, "/home/ann"), "/home/ann/.local/share/vantorel");
  EXPECT_EQ(UserDataFolder("", "/home/ann"), "/home/ann/.local/share/vantorel");
  EXPECT_EQ(UserDataFolder("data", "/home/ann"), "/home/ann/.local/share/vantorel");
  // Without HOME, the account's own home folder.
  const auto fallback = UserDataFolder(nullptr, nullptr);
  EXPECT_TRUE(fallback.is_absolute()) << fallback;
  EXPECT_EQ(fallback.filename(), "vantorel");
}

// Restores an environment variable at the end of a test.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(GameWriteFolder, IsTheProgramsFolderOnlyWhenThatIsWritable) {
  EnvGuard guard("XDG_DATA_HOME");
  ::setenv("XDG_DATA_HOME", "/srv/player", 1);
  EXPECT_EQ(GameWriteFolder("/opt/vantorel", true), "/opt/vantorel");
  EXPECT_EQ(GameWriteFolder("/opt/vantorel", false), "/srv/player/vantorel");
}

bool CanCreateFileIn(const std::filesystem::path& folder) {
  const auto probe = folder / "probe";
  const bool made = std::ofstream(probe).is_open();
  std::filesystem::remove(probe);
  return made;
}

// The decision agrees with what a write really does. Run as root, a folder without write
// permission still takes files (only a read-only mount stops root), so then both say yes.
TEST(FolderWritable, AgreesWithARealWrite) {
  TempDir dir;
  EXPECT_TRUE(FolderWritable(dir.path()));
  EXPECT_FALSE(FolderWritable(dir / "missing"));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(FolderWritable(dir.path()), CanCreateFileIn(dir.path()));
  ::chmod(dir.path().c_str(), 0755);
}

}  // namespace
}  // namespace vantorel
