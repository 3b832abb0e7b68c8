// Files written under a temporary name and renamed into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

#include "platform/Paths.h"
#include "support/HangGuard.h"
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

// A failed write tells the caller why: a missing folder, a temporary name taken by a
// folder.
TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndTheCauseInErrno) {
  TempDir dir;
  WriteFile(dir / "taken.dat", "old");
  std::filesystem::create_directory(platform::AtomicTempName(dir / "taken.dat"));
  const struct {
    std::filesystem::path file;
    int cause;
  } cases[] = {{dir / "no" / "t.dat", ENOENT}, {dir / "taken.dat", EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomic(c.file.string(), std::string(100000, 'x')));
    EXPECT_EQ(errno, c.cause) << std::strerror(errno);
  }
  EXPECT_EQ(ReadFile(dir / "taken.dat"), "old");
}

// Whatever already bears the temporary name (a link to a file elsewhere, to a device, to
// nothing, a named pipe, a file a killed run of the same id left) is never written
// through: the temporary file is made anew, and the target ends as a file of its own.
TEST(AtomicFile, WhatBearsTheTemporaryNameIsNeverWrittenThrough) {
  TempDir dir;
  WriteFile(dir / "elsewhere.dat", "the player's");
  const struct {
    const char* file;
    std::function<void(const std::filesystem::path&)> plant;
  } cases[] = {
      {"link.dat", [&](const auto& temp) { std::filesystem::create_symlink(dir / "elsewhere.dat", temp); }},
      {"device.dat", [](const auto& temp) { std::filesystem::create_symlink("/dev/full", temp); }},
      {"dangling.dat", [&](const auto& temp) { std::filesystem::create_symlink(dir / "nothing.dat", temp); }},
      {"pipe.dat", [](const auto& temp) { ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0); }},
      {"left.dat", [](const auto& temp) { WriteFile(temp, "half written"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path file = dir / c.file;
    c.plant(platform::AtomicTempName(file));
    {
      const HangGuard guard(5, std::string("an atomic write over what bears its temporary name, ") + c.file);
      EXPECT_TRUE(platform::WriteFileAtomic(file.string(), "new")) << std::strerror(errno);
    }
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(platform::AtomicTempName(file))));
  }
  EXPECT_EQ(ReadFile(dir / "elsewhere.dat"), "the player's");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "nothing.dat")));
}

// A named pipe, a device or a folder where a file should be is neither waited on nor
// replaced nor read, and the caller learns why; a full disk says so.
TEST(AtomicFile, WhatIsNotARegularFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir / "device.dat");
  std::filesystem::create_directory(dir / "folder.dat");
  const struct {
    const char* name;
    int cause;
  } cases[] = {{"pipe.dat", platform::NotRegularFileError},
               {"device.dat", platform::NotRegularFileError},
               {"folder.dat", EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An open that waits on the pipe or the device would never return by itself.
    const HangGuard guard(5, std::string("opening ") + c.name + ", which is not a regular file");
    const std::filesystem::path file = dir / c.name;
    const auto kind = std::filesystem::symlink_status(file).type();
    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomic(file.string(), "x"));
    EXPECT_EQ(errno, c.cause) << std::strerror(errno);
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind);
    std::string text;
    errno = 0;
    EXPECT_FALSE(platform::ReadFileLimited(file.string(), text, 100));
    EXPECT_EQ(errno, c.cause) << std::strerror(errno);
    errno = 0;
    EXPECT_FALSE(platform::OpenRegularFile(file.c_str(), O_WRONLY | O_APPEND));
    EXPECT_EQ(errno, c.cause == EISDIR ? EISDIR : platform::NotRegularFileError) << std::strerror(errno);
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"device.dat", "folder.dat", "pipe.dat"}));

  WriteFile(dir / "t.dat", "12345");
  std::string text;
  errno = 0;
  EXPECT_FALSE(platform::ReadFileLimited((dir / "t.dat").string(), text, 4));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(platform::ReadFileLimited((dir / "t.dat").string(), text, 5));
  EXPECT_EQ(text, "12345");
  const platform::FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full);
  errno = 0;
  EXPECT_FALSE(platform::WriteAll(full.get(), "x"));
  EXPECT_EQ(errno, ENOSPC);
}

// Only the temporary names of the files named go: the player's files that look like
// temporary ones stay, however old.
TEST(AtomicFile, StaleTemporaryFilesOfKilledWritersAreRemoved) {
  TempDir dir;
  const std::string own = std::to_string(::getpid());
  // No process can have an id this large; pid 1 always runs.
  for (const char* name : {"scores.dat.tmp999999999", "Game.DAT.tmp999999999", "game.dat.tmp1", "old.dat.tmp1",
                           "notes.tmp", ".tmp5", "t.tmp12x", "sketch.tmp4242", "mybackup.tmp999999999",
                           "mine.dat.tmp999999999.tmp999999999"})
    WriteFile(dir / name, "x");
  WriteFile(dir / ("mine.dat.tmp" + own), "x");
  for (const char* old : {"old.dat.tmp1", "sketch.tmp4242"}) {
    std::filesystem::last_write_time(dir / old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  const std::vector<std::string> written{"scores.dat", "game.dat", "old.dat", "mine.dat"};
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir.path(), written), 3);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".tmp5", "game.dat.tmp1", "mine.dat.tmp" + own, "mine.dat.tmp999999999.tmp999999999",
                                      "mybackup.tmp999999999", "notes.tmp", "sketch.tmp4242", "t.tmp12x"}));
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir / "missing", written), 0);
}

TEST(AtomicFile, AWriteInProgressIsNotStale) {
  TempDir dir;
  platform::AtomicFileWriter writer((dir / "t.dat").string());
  ASSERT_TRUE(writer.Write("x"));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{platform::AtomicTempName("t.dat").string()});
  EXPECT_EQ(platform::RemoveStaleTempFiles(dir.path(), {"t.dat"}), 0);
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"t.dat"});
}

}  // namespace
}  // namespace kwz::test
