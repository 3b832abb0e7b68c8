// Files written under a temporary name and renamed into place.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, TargetChangesOnlyOnCommit) {
  TempDir dir;
  WriteFile(dir / "t.dat", "old");
  {
    platform::AtomicFileWriter writer((dir / "t.dat").string());
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write("contents"));
    EXPECT_EQ(ReadFile(dir / "t.dat"), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.Write("more"));
  }
  EXPECT_EQ(ReadFile(dir / "t.dat"), "new contents");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"t.dat"});
}

TEST(AtomicFile, AnAbandonedWriterLeavesNothingBehind) {
  TempDir dir;
  WriteFile(dir / "t.dat", "old");
  {
    platform::AtomicFileWriter writer((dir / "t.dat").string());
    ASSERT_TRUE(writer.Write("half"));
  }
  EXPECT_EQ(ReadFile(dir / "t.dat"), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"t.dat"});
}

TEST(AtomicFile, AMissingFolderFailsEveryStep) {
  TempDir dir;
  platform::AtomicFileWriter writer((dir / "no" / "t.dat").string());
  EXPECT_FALSE(writer.Write("x"));
  EXPECT_FALSE(writer.Commit());
  EXPECT_FALSE(platform::WriteFileAtomic((dir / "no" / "t.dat").string(), "x"));
  EXPECT_TRUE(Names(dir.path()).empty());
}

// A failed write tells the caller why: a full disk (the temporary name leading to
// /dev/full, which takes nothing), a missing folder, a name taken by a folder.
TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndTheCauseInErrno) {
  TempDir dir;
  WriteFile(dir / "full.dat", "old");
  std::filesystem::create_symlink("/dev/full", platform::AtomicTempName(dir / "full.dat"));
  std::filesystem::create_directory(platform::AtomicTempName(dir / "taken.dat"));
  const struct {
    std::filesystem::path file;
    int cause;
  } cases[] = {{dir / "full.dat", ENOSPC}, {dir / "no" / "t.dat", ENOENT}, {dir / "taken.dat", EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomic(c.file.string(), std::string(100000, 'x')));
    EXPECT_EQ(errno, c.cause) << std::strerror(errno);
  }
  EXPECT_EQ(ReadFile(dir / "full.dat"), "old");
}

TEST(AtomicFile, StaleTemporaryFilesOfKilledWritersAreRemoved) {
  TempDir dir;
  const std::string own = std::to_string(::getpid());
  // No process can have an id this large; pid 1 always runs.
  for (const char* name : {"scores.dat.tmp999999999", "game.dat.tmp1", "old.dat.tmp1", "notes.tmp", ".tmp5", "t.tmp12x"})
    WriteFile(dir / name, "x");
  WriteFile(dir / ("mine.dat.tmp" + own), "x");
  std::filesystem::last_write_time(dir / "old.dat.tmp1",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir.path()), 2);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".tmp5", "game.dat.tmp1", "mine.dat.tmp" + own, "notes.tmp", "t.tmp12x"}));
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir / "missing"), 0);
}

TEST(AtomicFile, AWriteInProgressIsNotStale) {
  TempDir dir;
  platform::AtomicFileWriter writer((dir / "t.dat").string());
  ASSERT_TRUE(writer.Write("x"));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{platform::AtomicTempName("t.dat").string()});
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir.path()), 0);
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"t.dat"});
}

}  // namespace
}  // namespace kwz::test
