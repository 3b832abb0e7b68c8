#include "Media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

#include "ExitSplash.h"
#include "UnpackRecord.h"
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

// The three media folders with their archives and a picture of the player's own.
void MakeMediaFolders(const TempDir& dir) {
  for (const char* f : {"game/images", "game/levels", "game/sounds"}) std::filesystem::create_directories(dir / f);
  WriteFile(dir / "game/images/vtgfx.pak", "archive");
  WriteFile(dir / "game/levels/vtlvl.pak", "archive");
  WriteFile(dir / "game/sounds/vtsfx.pak", "archive");
  WriteFile(dir / "game/images/my-own.png", "the player's own picture");
}

struct Killed {};

// Stand-ins for the three archives: the files each holds, listed and unpacked as the
// engine does. With killAfter set, the run ends once that many files are written.
struct Archives {
  explicit Archives(std::map<std::string, std::vector<std::string>> byArchive, int killAfterFiles = -1)
      : files(std::move(byArchive)), killAfter(killAfterFiles) {}

  std::map<std::string, std::vector<std::string>> files;  // by archive
  int killAfter;
  std::vector<std::string> calls;

  UnpackedMedia::Lister List() {
    return [this](const std::filesystem::path&, const std::string& archive) { return files[archive]; };
  }
  UnpackedMedia::Unpacker Unpack(const TempDir& dir) {
    return [this, &dir](const std::filesystem::path& folder, const std::string& archive) {
      calls.push_back(folder.lexically_relative(dir.path()).string() + " " + archive);
      for (const auto& name : files[archive]) {
        if (killAfter == 0) throw Killed{};
        WriteFile(folder / name, "unpacked");
        --killAfter;
      }
    };
  }
};

TEST(Media, DeletesOnlyWhatThisRunUnpackedAndNamed) {
  TempDir dir;
  MakeMediaFolders(dir);
  // The sounds archive's file is a kind the end leaves; a file of the player's keeps its
  // name in another folder.
  Archives archives{{{"vtgfx.pak", {"sprites.png", "Title.PNG", "notes.txt"}},
                     {"vtlvl.pak", {"level1.dat"}},
                     {"vtsfx.pak", {"readme.txt"}}}};
  WriteFile(dir / "game/levels/my-own.png", "the player's");
  UnpackedMedia media(dir.path());
  media.UnpackMedia(archives.List(), archives.Unpack(dir));
  EXPECT_EQ(archives.calls, (std::vector<std::string>{"game/images vtgfx.pak", "game/levels vtlvl.pak",
                                                      "game/sounds vtsfx.pak"}));
  EXPECT_EQ(media.Files().size(), 5u);
  EXPECT_TRUE(std::filesystem::exists(dir / "game/unpacking.lst"));

  media.DeleteUnpackedMedia();
  EXPECT_EQ(Names(dir / "game/images"), (std::vector<std::string>{"my-own.png", "notes.txt", "vtgfx.pak"}));
  EXPECT_EQ(Names(dir / "game/levels"), (std::vector<std::string>{"my-own.png", "vtlvl.pak"}));
  EXPECT_EQ(Names(dir / "game/sounds"), (std::vector<std::string>{"readme.txt", "vtsfx.pak"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
}

// A file that bears an archive file's name before the unpack (its name in any case) is
// written over by it, as the unpack always did: from then on it holds the archive's bytes,
// and the orderly end deletes it with the rest. One the unpack did not reach stays.
TEST(Media, FileWrittenAnewByTheUnpackCountsAsUnpacked) {
  TempDir dir;
  MakeMediaFolders(dir);
  WriteFile(dir / "game/images/sprites.png", "there before");
  WriteFile(dir / "game/images/TITLE.png", "there before");
  WriteFile(dir / "game/levels/level1.dat", "there before");
  Archives archives{{{"vtgfx.pak", {"sprites.png", "title.png"}}, {"vtlvl.pak", {"level1.dat"}}}};
  UnpackedMedia media(dir.path());
  // The unpack writes into the file it finds, whatever the case of its name.
  media.UnpackMedia(archives.List(), [&](const std::filesystem::path& folder, const std::string& archive) {
    if (archive == "vtgfx.pak") {
      WriteFile(folder / "sprites.png.new", "unpacked");
      std::filesystem::rename(folder / "sprites.png.new", folder / "sprites.png");
      WriteFile(folder / "TITLE.png.new", "unpacked");
      std::filesystem::rename(folder / "TITLE.png.new", folder / "TITLE.png");
    }
  });
  media.DeleteUnpackedMedia();
  EXPECT_EQ(Names(dir / "game/images"), (std::vector<std::string>{"my-own.png", "vtgfx.pak"}));
  EXPECT_EQ(kwz::test::ReadFile(dir / "game/levels/level1.dat"), "there before");
}

// A run killed before its end, even in the middle of an unpack, leaves its unpacked
// files. The next start deletes those of the archives' files that were not there before
// that run, and nothing else: not the files the player put there since, whatever their
// names hold, nor one that had an archive file's name before the killed run.
TEST(Media, TheNextStartDeletesWhatAKilledRunUnpacked) {
  for (const int killAfter : {1, 2, 3, -1}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " files");
    TempDir dir;
    MakeMediaFolders(dir);
    WriteFile(dir / "game/sounds/hit.wav", "the player's, named as an archive file");
    Archives archives{{{"vtgfx.pak", {"sprites.png"}}, {"vtlvl.pak", {"level1.dat", "level2.dat"}},
                       {"vtsfx.pak", {"hit.wav", "music.mp3"}}},
                      killAfter};
    {
      UnpackedMedia killed(dir.path());
      try {
        killed.UnpackMedia(archives.List(), archives.Unpack(dir));
        if (killAfter >= 0) ADD_FAILURE() << "not killed";
      } catch (const Killed&) {
      }
      // A killed run never gets to its end.
    }
    WriteFile(dir / "game/images/later.png", "the player's, made after that run");
    WriteFile(dir / "game/levels/line\nbreak.dat", "the player's");
    WriteFile(dir / "game/sounds/%41.mp3", "the player's");
    const auto unpacked = [&](const char* file) { return kwz::test::ReadFile(dir / file) == "unpacked"; };
    const int expected = unpacked("game/images/sprites.png") + unpacked("game/levels/level1.dat") +
                         unpacked("game/levels/level2.dat") + unpacked("game/sounds/music.mp3");
    UnpackedMedia next(dir.path());
    EXPECT_EQ(next.RemoveLeftovers(archives.List()), expected);
    EXPECT_EQ(Names(dir / "game/images"), (std::vector<std::string>{"later.png", "my-own.png", "vtgfx.pak"}));
    EXPECT_EQ(Names(dir / "game/levels"), (std::vector<std::string>{"line\nbreak.dat", "vtlvl.pak"}));
    EXPECT_EQ(Names(dir / "game/sounds"), (std::vector<std::string>{"%41.mp3", "hit.wav", "vtsfx.pak"}));
    EXPECT_EQ(Names(dir / "game"), (std::vector<std::string>{"images", "levels", "sounds"}));
  }
}

// An orderly end leaves no record behind, so the start after it deletes nothing; a game
// that never unpacked (a second one on the folder) leaves the record of the one that did.
TEST(Media, OnlyTheRunThatWroteTheRecordRemovesIt) {
  TempDir dir;
  MakeMediaFolders(dir);
  Archives archives{{{"vtgfx.pak", {"sprites.png"}}}};
  UnpackedMedia running(dir.path());
  running.UnpackMedia(archives.List(), archives.Unpack(dir));
  UnpackedMedia(dir.path()).DeleteUnpackedMedia();
  EXPECT_TRUE(std::filesystem::exists(dir / "game/unpacking.lst"));
  EXPECT_TRUE(std::filesystem::exists(dir / "game/images/sprites.png"));
  running.DeleteUnpackedMedia();
  EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
  WriteFile(dir / "game/images/sprites.png", "the player's, made after that run");
  EXPECT_EQ(UnpackedMedia(dir.path()).RemoveLeftovers(archives.List()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "game/images/sprites.png"));
}

// Any name reads back as it was written; a record cut anywhere is never taken for whole.
TEST(UnpackRecord, NamesRoundTripAndACutRecordIsNeverWhole) {
  const RecordedFiles folders{{"game/images", {"a.png", "line\nbreak.png", "cr\r.png", "%41.png", "\x7f\x01\xff.png"}},
                              {"game/levels", {}},
                              {"game/sounds", {"end", "legend.wav"}}};
  const std::vector<std::string> media{"game/images", "game/levels", "game/sounds"};
  const std::string text = FormatUnpackRecord(folders);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
  EXPECT_EQ(ParseUnpackRecord(text, media), folders);
  for (size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(ParseUnpackRecord(text.substr(0, cut), media)) << cut;
}

// A record not written by the game deletes nothing, or only what it may name, and goes.
TEST(Media, ARecordNotWrittenByTheGameDeletesNothingOutsideItsFolders) {
  const struct {
    const char* what;
    std::string record;
    int removed;
  } cases[] = {
      {"not whole", "folder game/images\nfile sprites.png\n", 0},
      {"a folder of its own", "folder ../elsewhere\nfile a.png\nend\n", 0},
      {"too large", "folder game/images\nfile sprites.png\n" + std::string(2 << 20, 'x') + "\nend\n", 0},
      {"a bad escape", "folder game/images\nfile sprites.png\nfile %4\nend\n", 0},
      {"a line of another kind", "folder game/images\nkeep my-own.png\nfile sprites.png\nend\n", 0},
      {"a name before any folder", "file sprites.png\nend\n", 0},
      {"names that leave the folder", "folder game/images\nfile ../../elsewhere/a.png\nfile ..\nfile %2E%2E%2Fa.png\n"
                                      "file .\nfile \nfile sprites.png\nend\n", 1},
      {"a folder in the name's place", "folder game/images\nfile inner.png\nend\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir / "game/images/inner.png");
    std::filesystem::create_directories(dir / "elsewhere");
    WriteFile(dir / "game/images/sprites.png", "png");
    WriteFile(dir / "elsewhere/a.png", "png");
    WriteFile(dir / "game/a.png", "png");
    WriteFile(dir / "game/unpacking.lst", c.record);
    Archives archives{{{"vtgfx.pak", {"sprites.png", "inner.png", "a.png"}}}};
    EXPECT_EQ(UnpackedMedia(dir.path()).RemoveLeftovers(archives.List()), c.removed);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
    EXPECT_EQ(std::filesystem::exists(dir / "game/images/sprites.png"), c.removed == 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere/a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "game/a.png"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "game/images/inner.png"));
  }
}

// A record that the game did not write (another run's, or one made by hand) names files
// of the player's that no archive holds, in every media folder, one of them a link to a
// folder elsewhere: the next start deletes none of them, only the recorded files that
// the archives hold. Of the files named like temporary ones only those of the archives'
// files go (an unpack cut short): the player's stay, fresh or old.
TEST(Media, OnlyWhatTheArchivesHoldGoesWhateverTheRecordSays) {
  TempDir dir;
  MakeMediaFolders(dir);
  std::filesystem::remove_all(dir / "game/sounds");
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "game/sounds");
  WriteFile(dir / "game/sounds/vtsfx.pak", "archive");
  Archives archives{{{"vtgfx.pak", {"sprites.png"}}, {"vtlvl.pak", {"level1.dat"}}, {"vtsfx.pak", {"hit.wav"}}}};
  const std::map<std::string, std::string> entries{
      {"game/images", "sprites.png"}, {"game/levels", "level1.dat"}, {"game/sounds", "hit.wav"}};
  const std::vector<std::string> players{"keep.png", "mysong.mp3", "mylevel.dat", "sketch.tmp4242",
                                         "mylevel.tmp77777", "keep.png.tmp999999999", "old.tmp1"};
  std::string record;
  for (const auto& [folder, entry] : entries) {
    record += "folder " + folder + "\nfile keep.png\nfile mysong.mp3\nfile mylevel.dat\nfile " + entry + "\n";
    for (const auto& name : players) WriteFile(dir / folder / name, "the player's");
    std::filesystem::last_write_time(dir / folder / "old.tmp1",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    WriteFile(dir / folder / entry, "unpacked");
    // No process has an id this large: the unpack that wrote it was killed.
    WriteFile(dir / folder / (entry + ".tmp999999999"), "half unpacked");
  }
  WriteFile(dir / "game/unpacking.lst", record + "end\n");

  UnpackedMedia next(dir.path());
  EXPECT_EQ(next.RemoveLeftovers(archives.List()), 3);
  EXPECT_EQ(next.RecordProblem(), "");
  for (const auto& [folder, entry] : entries) {
    SCOPED_TRACE(folder);
    for (const auto& name : players) EXPECT_EQ(kwz::test::ReadFile(dir / folder / name), "the player's") << name;
    EXPECT_FALSE(std::filesystem::exists(dir / folder / entry));
    EXPECT_FALSE(std::filesystem::exists(dir / folder / (entry + ".tmp999999999")));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "game/sounds"));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/unpacking.lst"));
}

TEST(Media, MissingFoldersAreNoError) {
  TempDir dir;
  UnpackedMedia media(dir.path());
  Archives archives{{{"vtgfx.pak", {"sprites.png"}}}};
  media.UnpackMedia(archives.List(), [](const std::filesystem::path&, const std::string&) {});
  media.DeleteUnpackedMedia();
  EXPECT_TRUE(media.Files().empty());
}

TEST(Media, UnpackFailureNamesItsCause) {
  const std::string engine =
      "------------\r\n2026-01-02 10:11:12 Error: (UnPack)\r\n2026-01-02 10:11:12 Incorrect password.\r\n";
  const struct {
    int64_t archive, free;
    int system;
    std::string engineText, cause;
  } cases[] = {
      {5000, 4096, ENOSPC, engine, "the disk is full (4096 bytes free, 5000 needed)"},
      {5000, 1 << 20, EDQUOT, engine, "its files could not be written (Disk quota exceeded)"},
      {5000, 1 << 20, 0, engine, "Incorrect password"},
      {5000, -1, 0, "", "the archive could not be read or its files not written"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnpackFailureCause(c.archive, c.free, c.system, c.engineText), c.cause);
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

  // A log the unpack made but could not write a line into (a full disk) goes too.
  UnpackLogCatch levels(dir / "levels");
  std::filesystem::create_directories(dir / "levels");
  WriteFile(dir / "levels/data.log", "");
  EXPECT_EQ(levels.Take(dir / "data.log"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "levels/data.log"));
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
