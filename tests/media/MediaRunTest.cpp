// A whole run of the generator: the same bytes every time, no stale media, the data
// files, and archives that hold exactly the generated files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Media.h"
#include <kwz210/Pak.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "media/MediaFiles.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

namespace fs = std::filesystem;

// Every file under `root`, by its path relative to it.
std::map<std::string, std::string> Tree(const fs::path& root) {
  // Directories are skipped, so an empty one makes no difference to a comparison. Relative paths
  // as keys let trees under different roots be compared.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
  }
  return files;
}

// Reads a pak archive by its published layout and returns its files, or an empty map
// when the layout or the password does not hold.
std::map<std::string, std::string> ReadPak(const std::string& pak, const std::string& password,
                                           const std::string& key) {
  std::map<std::string, std::string> files;
  // 305 bytes is the least an archive can have: 301 up to the password, none for an empty
  // password, and 4 for the last entry's index.
  if (pak.size() < 305 || pak.compare(0, 11, "KWZ Pak v.1") != 0) return files;
  const size_t n = static_cast<unsigned char>(pak[300]);
  std::string stored;
  // XOR with 200 undoes itself: 'a' (97) is stored as 169, and 169 ^ 200 is 97 again.
  for (size_t i = 0; i < n; ++i) stored.push_back(static_cast<char>(pak[301 + i] ^ 200));
  if (stored != password) return files;
  size_t at = 301 + n;
  auto le32 = [&](size_t p) {
    // Works from the highest byte down, so the bytes 2C 01 00 00 give 0x12C, which is 300.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(pak[p + i]);
    return static_cast<int32_t>(v);
  };
  // This is the index of the last entry, not a count: 2 means three entries, and -1 means none, as
  // the loop below then does not run.
  const int32_t last = le32(at);
  at += 4;
  std::vector<std::pair<std::string, int32_t>> entries;
  for (int32_t i = 0; i <= last; ++i) {
    std::string name = pak.substr(at, 32);
    // Names are padded with spaces to 32 characters. For an all-blank name the search gives npos,
    // and npos + 1 wraps to 0, which erases the whole name.
    name.erase(name.find_last_not_of(' ') + 1);
    entries.push_back({name, le32(at + 32)});
    at += 36;
  }
  // The place in the key carries on from one file to the next, so files must be decoded in table
  // order. With a four-letter key, a first file of 6 bytes leaves k at 2, and the second file
  // starts with key[2]. The key must not be empty, as k is taken modulo its size.
  size_t k = 0;
  for (const auto& [name, length] : entries) {
    std::string data = pak.substr(at, static_cast<size_t>(length));
    for (char& c : data) {
      k = k % key.size() + 1;
      c = static_cast<char>(c ^ key[k - 1]);
    }
    files[name] = data;
    at += static_cast<size_t>(length);
  }
  // The last file has to end exactly where the archive does; left-over bytes discard everything
  // read so far.
  if (at != pak.size()) files.clear();
  return files;
}

TEST(MediaRun, TwoRunsWriteTheSameBytes) {
  TempDir first, second;
  media::GenerateAll(first / "stage", first / "game", first / "preview.png");
  media::GenerateAll(second / "stage", second / "game", second / "preview.png");
  for (const char* archive : {"images/vtgfx.pak", "levels/vtlvl.pak", "sounds/vtsfx.pak"}) {
    EXPECT_TRUE(fs::exists(first / "game" / archive)) << archive;
  }
  // Guards the comparison below, which two nearly empty trees would also pass.
  ASSERT_GT(Tree(first / "stage").size(), 40u);
  const auto a = Tree(first.path()), b = Tree(second.path());
  // Equal sizes, together with every name of the first tree being found in the second, prove that
  // the names match both ways.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
  }

  // The data files of the game folder.
  EXPECT_EQ(ReadFile(first / "game" / "data" / "game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  bool strict = false;
  auto lines = CrLfLines(ReadFile(first / "game" / "data" / "scores.dat"), strict);
  EXPECT_TRUE(strict);
  ASSERT_EQ(lines.size(), 10u);
  // Starts high so that the first score passes; equal neighbours are accepted too.
  long previous = 9999999;
  for (const std::string& line : lines) {
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line[0], '"');
    const size_t close = line.find('"', 1);
    ASSERT_NE(close, std::string::npos);
    ASSERT_EQ(line[close + 1], ',') << line;
    // The score starts after the closing quote and the comma: in "Ann",500 the quote is at 4, the
    // comma at 5 and the number at 6.
    const long score = std::stol(line.substr(close + 2));
    EXPECT_LE(score, previous) << "the table runs from the best down";
    previous = score;
  }
  // The shipped copies that the install takes, beside the staged media.
  for (const char* name : {"game.dat", "scores.dat"}) {
    EXPECT_EQ(ReadFile(first / "stage" / "data" / name), ReadFile(first / "game" / "data" / name)) << name;
  }
}

TEST(MediaRun, ArchivesHoldExactlyTheGeneratedFiles) {
  TempDir dir;
  media::GenerateAll(dir / "stage", dir / "game", dir / "preview.png");
  const std::pair<const char*, const char*> archives[] = {
      {"images", "vtgfx.pak"}, {"levels", "vtlvl.pak"}, {"sounds", "vtsfx.pak"}};
  for (const auto& [folder, pak] : archives) {
    SCOPED_TRACE(pak);
    // ReadPak decodes the archive without the engine's Pak, so a mistake shared by packing and
    // unpacking still shows here. A rejected archive comes back empty and fails the size check
    // against the staged files.
    const auto inside = ReadPak(ReadFile(dir / "game" / folder / pak), "brackle58", "T0RKF1N47");
    const auto staged = Tree(dir / "stage" / folder);
    EXPECT_EQ(inside.size(), staged.size());
    for (const auto& [name, bytes] : staged) {
      ASSERT_TRUE(inside.count(name)) << name;
      EXPECT_TRUE(inside.at(name) == bytes) << name;
    }
  }
  // The pictures the game loads by name outside the sheets' own code.
  const auto images = ReadPak(ReadFile(dir / "game" / "images" / "vtgfx.pak"), "brackle58", "T0RKF1N47");
  for (const char* name : {"titlescreen.png", "splash.png"}) {
    ASSERT_TRUE(images.count(name)) << name << " is missing from vtgfx.pak";
    // ReadPng takes a path, so the unpacked bytes go to disk first.
    WriteFile(dir / name, images.at(name));
    const Picture p = ReadPng(dir / name);
    EXPECT_EQ(p.width, 640) << name;
    EXPECT_EQ(p.height, 480) << name;
  }
}

TEST(MediaRun, EachArchiveUnpacksWithTheEngineToTheGeneratedFiles) {
  TempDir dir;
  media::GenerateAll(dir / "stage", dir / "game", dir / "preview.png");
  // One service unpacks all three archives in turn, so anything it keeps from one call is carried
  // into the next.
  auto pak = detail::MakeService<Pak>();
  const std::pair<const char*, const char*> archives[] = {
      {"images", "vtgfx.pak"}, {"levels", "vtlvl.pak"}, {"sounds", "vtsfx.pak"}};
  for (const auto& [folder, archive] : archives) {
    SCOPED_TRACE(archive);
    // As the game does it: the archive's own folder is the media folder.
    State().MediaPath = (dir / "game" / folder).string() + "/";
    // Only the archive's bare name is passed, so MediaPath has to be set before this call.
    ASSERT_TRUE(pak->UnPack(archive, "brackle58", "T0RKF1N47", false, ""));
    auto unpacked = Tree(dir / "game" / folder);
    // The archive and data.log lie in the same folder as the unpacked files but have no staged
    // counterpart, so they are taken out before the sizes are compared.
    unpacked.erase(archive);
    unpacked.erase("data.log");
    const auto staged = Tree(dir / "stage" / folder);
    EXPECT_EQ(unpacked.size(), staged.size());
    for (const auto& [name, bytes] : staged) {
      ASSERT_TRUE(unpacked.count(name)) << name;
      EXPECT_TRUE(unpacked.at(name) == bytes) << name;
    }
  }
  // State() outlives this test, and the path points into a temporary folder, so it is cleared for
  // whatever runs next.
  State().MediaPath.clear();
}

// One old file is planted in each of two stage folders, so clearing just one of them would not
// pass.
TEST(MediaRun, StaleFilesOfAnEarlierRunAreGone) {
  TempDir dir;
  fs::create_directories(dir / "stage" / "images");
  WriteFile(dir / "stage" / "images" / "old-picture.png", "stale");
  fs::create_directories(dir / "stage" / "levels");
  WriteFile(dir / "stage" / "levels" / "level99.dat", "stale");
  media::GenerateAll(dir / "stage", dir / "game", dir / "preview.png");
  EXPECT_FALSE(fs::exists(dir / "stage" / "images" / "old-picture.png"));
  EXPECT_FALSE(fs::exists(dir / "stage" / "levels" / "level99.dat"));
  // Searches the stage, the game folder and the preview's place alike, since all of them lie under
  // this directory.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().extension(), ".part") << "a temporary file was left: " << entry.path();
  }
}

TEST(MediaRun, AnUnwritableGameFolderFailsClearly) {
  TempDir dir;
  // A regular file under this name means no folder can be made there, whatever rights the user
  // running the test has.
  WriteFile(dir / "game", "a file where the game folder should be");
  EXPECT_ANY_THROW(media::GenerateAll(dir / "stage", dir / "game", dir / "preview.png"));
}

}  // namespace
}  // namespace kwz::test
