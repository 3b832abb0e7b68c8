#include "Media.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ExitSplash.h"
#include "UnpackReport.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::TempDir;
using kwz::test::WriteFile;

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The three media folders with the images archive and a picture of the player's own.
void MediaFolders(const TempDir& dir) {
  for (const char* f : {"game/images", "game/levels", "game/sounds"}) std::filesystem::create_directories(dir / f);
  WriteFile(dir / "game/images/vtgfx.pak", "archive");
  WriteFile(dir / "game/images/my-own.png", "the player's own picture");
}

TEST(Media, DeletesOnlyWhatThisRunUnpackedAndNamed) {
  TempDir dir;
  MediaFolders(dir);
  WriteFile(dir / "game/levels/vtlvl.pak", "archive");
  WriteFile(dir / "game/sounds/vtsfx.pak", "archive");

  UnpackedMedia media(dir.path());
  std::vector<std::string> calls;
  media.UnpackMedia([&](const std::filesystem::path& folder, const std::string& archive) {
    calls.push_back(folder.lexically_relative(dir.path()).string() + " " + archive);
    if (archive == "vtgfx.pak") {
      WriteFile(folder / "sprites.png", "png");
      WriteFile(folder / "Title.PNG", "png");
      WriteFile(folder / "notes.txt", "an unpacked file no pattern names");
    }
    if (archive == "vtlvl.pak") WriteFile(folder / "level1.dat", "level");
    // the sounds archive unpacks nothing: its patterns match no file
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"game/images vtgfx.pak", "game/levels vtlvl.pak",
                                             "game/sounds vtsfx.pak"}));
  EXPECT_EQ(media.Files().size(), 4u);

  media.DeleteUnpackedMedia();
  EXPECT_EQ(Names(dir / "game/images"), (std::vector<std::string>{"my-own.png", "notes.txt", "vtgfx.pak"}));
  EXPECT_EQ(Names(dir / "game/levels"), (std::vector<std::string>{"vtlvl.pak"}));
  EXPECT_EQ(Names(dir / "game/sounds"), (std::vector<std::string>{"vtsfx.pak"}));
}

TEST(Media, FileRewrittenByTheUnpackCountsAsUnpacked) {
  TempDir dir;
  std::filesystem::create_directories(dir / "game/images");
  WriteFile(dir / "game/images/sprites.png", "left over from a run that crashed");
  UnpackedMedia media(dir.path());
  media.UnpackMedia([&](const std::filesystem::path& folder, const std::string& archive) {
    if (archive == "vtgfx.pak") WriteFile(folder / "sprites.png", "fresh");
  });
  media.DeleteUnpackedMedia();
  EXPECT_FALSE(std::filesystem::exists(dir / "game/images/sprites.png"));
}

// A run killed before its end, even in the middle of an unpack, leaves its unpacked
// files; the next start deletes them and nothing else.
TEST(Media, TheNextStartDeletesWhatAKilledRunUnpacked) {
  TempDir dir;
  MediaFolders(dir);
  WriteFile(dir / "game/sounds/my-own.wav", "the player's own sound");
  struct Killed {};
  {
    UnpackedMedia killed(dir.path());
    EXPECT_THROW(killed.UnpackMedia([&](const std::filesystem::path& folder, const std::string& archive) {
      if (archive == "vtgfx.pak") WriteFile(folder / "sprites.png", "png");
      if (archive == "vtlvl.pak") {
        WriteFile(folder / "level1.dat", "level");
        throw Killed{};  // the run ends here, in the middle of this archive
      }
    }),
                 Killed);
  }
  UnpackedMedia next(dir.path());
  EXPECT_EQ(next.RemoveLeftovers(), 2);
  EXPECT_EQ(Names(dir / "game/images"), (std::vector<std::string>{"my-own.png", "vtgfx.pak"}));
  EXPECT_TRUE(Names(dir / "game/levels").empty());
  EXPECT_EQ(Names(dir / "game/sounds"), (std::vector<std::string>{"my-own.wav"}));
  EXPECT_EQ(Names(dir / "game"), (std::vector<std::string>{"images", "levels", "sounds"}));

  // An orderly end leaves no record behind, so the start after it deletes nothing.
  next.UnpackMedia([&](const std::filesystem::path& folder, const std::string& archive) {
    if (archive == "vtgfx.pak") WriteFile(folder / "sprites.png", "png");
  });
  next.DeleteUnpackedMedia();
  WriteFile(dir / "game/images/later.png", "the player's, made after that run");
  EXPECT_EQ(UnpackedMedia(dir.path()).RemoveLeftovers(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "game/images/later.png"));
}

// A record that is not whole, or names folders of its own, deletes nothing and goes.
TEST(Media, ARecordNotWrittenByTheGameDeletesNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir / "game/images");
  std::filesystem::create_directories(dir / "elsewhere");
  WriteFile(dir / "game/images/sprites.png", "png");
  WriteFile(dir / "elsewhere/a.png", "png");
  for (const auto& record : {std::string("folder game/images\n"), std::string("folder ../elsewhere\nend\n"),
                             std::string("folder game/images\n") + std::string(2 << 20, 'x') + "\nend\n"}) {
    WriteFile(dir / "game/unpacking.lst", record);
    EXPECT_EQ(UnpackedMedia(dir.path()).RemoveLeftovers(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "game/images/sprites.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere/a.png"));
}

TEST(Media, MissingFoldersAreNoError) {
  TempDir dir;
  UnpackedMedia media(dir.path());
  media.UnpackMedia([](const std::filesystem::path&, const std::string&) {});
  media.DeleteUnpackedMedia();
  EXPECT_TRUE(media.Files().empty());
}

TEST(Media, UnpackFailureNamesItsCause) {
  const std::string engine =
      "------------\r\n2026-01-02 10:11:12 Error: (UnPack)\r\n2026-01-02 10:11:12 Incorrect password.\r\n";
  const struct {
    int64_t archive, free;
    std::string engineText, cause;
  } cases[] = {
      {5000, 4096, engine, "the disk is full (4096 bytes free, 5000 needed)"},
      {5000, 1 << 20, engine, "Incorrect password"},
      {5000, -1, "", "the archive could not be read or its files not written"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnpackFailureCause(c.archive, c.free, c.engineText), c.cause);
}

TEST(Media, EngineLinesLoggedInAMediaFolderMoveToTheMainLog) {
  TempDir dir;
  std::filesystem::create_directories(dir / "images");
  std::filesystem::create_directories(dir / "sounds");
  WriteFile(dir / "data.log", "start\r\n");
  WriteFile(dir / "sounds/data.log", "old\r\n");
  UnpackLogCatch images(dir / "images");
  UnpackLogCatch sounds(dir / "sounds");
  WriteFile(dir / "images/data.log", "image trouble\r\n");
  WriteFile(dir / "sounds/data.log", "old\r\nsound trouble\r\n");
  EXPECT_EQ(images.Take(dir / "data.log"), "image trouble\r\n");
  EXPECT_EQ(sounds.Take(dir / "data.log"), "sound trouble\r\n");
  EXPECT_EQ(kwz::test::ReadFile(dir / "data.log"), "start\r\nimage trouble\r\nsound trouble\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "images/data.log"));
  EXPECT_EQ(kwz::test::ReadFile(dir / "sounds/data.log"), "old\r\n");
}

TEST(ExitSplash, LinkAreaIncludesItsEdges) {
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {{68, 322, true}, {316, 400, true}, {200, 350, true}, {67, 350, false},
                        {200, 401, false}, {317, 322, false}, {68, 321, false}};
  for (const auto& c : cases) EXPECT_EQ(SplashLinkHit(c.x, c.y), c.hit) << c.x << "," << c.y;
}

}  // namespace
}  // namespace vantorel
