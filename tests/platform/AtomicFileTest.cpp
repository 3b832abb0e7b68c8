// Files written under a temporary name and renamed into place.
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

}  // namespace
}  // namespace kwz::test
