// The media-list loader: entries handed to their services, failing entries logged and
// skipped, lists that end early or hold junk, and names that would leave the media folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kwz210/Font.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Map.h>
#include <kwz210/Music.h>
#include <kwz210/Sound.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>
#include <kwz210/Texture.h>
#include "core/AudioSetup.h"
#include "core/Services.h"
#include "engine/TextureFixture.h"
#include "maps/MapLayer.h"
#include "platform/ImageCodec.h"
#include "platform/Mixer.h"
#include "sprites/SpriteLayer.h"
#include "support/AudioFixtures.h"
#include "support/LogBlocks.h"

namespace kwz {
namespace {

using test::LogText;

using test::kBlockSeparator;

class MediaListTest : public test::TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    std::filesystem::create_directories(media());
    CoreState& s = State();
    s.MediaPath = media().string() + "/";
    s.Mixer = std::make_shared<platform::Mixer>(44100);
    s.SoundOn = true;
    SpriteLayer() = SpriteState{};
    ResetMapTables();
    s.FontTable = {};
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    test::AttachMediaServices(engine);
  }
  void TearDown() override {
    SoundRelease();
    CoreState& s = State();
    s.Mixer.reset();
    s.SoundOn = false;
    SpriteLayer() = SpriteState{};
    ResetMapTables();
    s.ScreenWidth = s.ScreenHeight = 0;
    TextureFixture::TearDown();
  }
  std::filesystem::path media() const { return dir / "media"; }
  void Put(const std::string& name, const std::string& data) { test::WriteFile(media() / name, data); }
  void PutImage(const std::string& name) { Put(name, platform::EncodePng(test::Gradient(4, 4))); }
  void PutSound(const std::string& name) { Put(name, test::MakeWav(1, 16, 44100, test::Constant(1, 100, 0.5f))); }
  // The list file list.txt, one field a line.
  void PutList(const std::vector<std::string>& fields) {
    std::string text;
    for (const auto& field : fields) text += field + "\r\n";
    Put("list.txt", text);
  }
  bool Load(const std::vector<std::string>& fields) {
    PutList(fields);
    return engine.LoadMedia("list.txt");
  }
  // The engine log in the media folder, without dates and times.
  std::vector<std::string> MediaLog() const {
    std::vector<std::string> lines;
    for (const auto& line : test::ReadLines(media() / "data.log")) lines.push_back(LogText(line));
    return lines;
  }
  // The lines this loader writes itself.
  std::vector<std::string> LoaderLines() const {
    std::vector<std::string> lines;
    for (const auto& line : MediaLog()) {
      if (line.rfind("Error: LoadMedia", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  bool TextureLoaded(int32_t slot) const { return State().TextureSlots[static_cast<size_t>(slot)].loaded; }
  bool SoundLoaded(int32_t slot) const { return State().SoundSlots[static_cast<size_t>(slot)].Loaded; }

  KwazelEngine engine;
};

TEST_F(MediaListTest, AListOfNothingLoadsNothingAndSucceeds) {
  test::PutSlot(1, test::Gradient(2, 2));
  State().TextureSlots[1].fileName = "kept.png";
  ASSERT_TRUE(Load({"0", "0", "MAPFILE", "musicfile", "AnimationFile", "SPLINEFILE", "FONTFILE"}));
  EXPECT_TRUE(TextureLoaded(1));
  EXPECT_EQ(State().TextureSlots[1].fileName, "kept.png");
  EXPECT_FALSE(MapLayer().Map.MapInitialized);
  EXPECT_EQ(State().AnimTotal(), 0);
  EXPECT_FALSE(std::filesystem::exists(media() / "data.log"));
}

TEST_F(MediaListTest, EveryKindGoesToItsService) {
  PutImage("a.png");
  PutImage("b, c.png");
  PutSound("s1.wav");
  PutSound("s2.wav");
  // A map written by the map itself, then replaced by a different one.
  auto map = detail::MakeService<Map>();
  map->Init(8, 8, 3, 2, 16, 16, 2, 2, 1);
  MapLayer().Map.Tiles(1, 2, 1).Value = 4;
  ASSERT_TRUE(map->SaveMap((media() / "level.map").string()));
  map->Init(8, 8, 1, 1, 8, 8, 1, 1, 1);
  Put("anims.txt", "1\n0,0,8,8,1\n2,3\n1\n");
  Put("path.txt", "1\n1 2 3 4 5 6 7 8\n");
  Put("font.txt", "16\n1\n2,0,10,12,8\n");
  // A name in quotes may hold a comma.
  ASSERT_TRUE(Load({"2", "a.png", "\"b, c.png\"", "2", "s1.wav", "s2.wav", "level.map", "MUSICFILE", "anims.txt",
                    "path.txt", "font.txt", "3", "2", "5", "-1"}));
  EXPECT_TRUE(TextureLoaded(1));
  EXPECT_TRUE(TextureLoaded(2));
  EXPECT_EQ(State().TextureSlots[2].fileName, State().MediaPath + "b, c.png");
  EXPECT_TRUE(SoundLoaded(1));
  EXPECT_TRUE(SoundLoaded(2));
  EXPECT_EQ(MapLayer().Map.MapWidth, 3);
  EXPECT_EQ(MapLayer().Map.Tiles(1, 2, 1).Value, 4);
  EXPECT_EQ(State().AnimTable[1].XFrame[1], 2);
  EXPECT_EQ(SpriteLayer().SplineTable[1].Bend2Y, 8.0f);
  const KWZFontCharRect r = engine.Font()->GetCharRect(3, 33);
  EXPECT_EQ(r.Texture, 2);
  EXPECT_EQ(r.SrcX, 17);  // 12 moved by the list's offset of 5
  EXPECT_EQ(r.SrcY, -1);
  EXPECT_TRUE(LoaderLines().empty());
}

TEST_F(MediaListTest, FailingEntriesAreLoggedAndSkipped) {
  PutImage("a.png");
  PutImage("c.png");
  PutSound("s1.wav");
  Put("bad.map", "Kwazel Engine Map Data\r\n");
  Put("bad_anims.txt", "2\n0,0,8,8,1\n0,0\n1\n");
  Put("bad_path.txt", "1\n1 2 3\n");
  test::PutSlot(2, test::Gradient(2, 2));  // the failing name empties the slot
  EXPECT_FALSE(Load({"3", "a.png", "gone.png", "c.png", "1", "s1.wav", "bad.map", "gone.mp3", "bad_anims.txt",
                     "bad_path.txt", "gone_font.txt", "1", "1", "0", "0"}));
  EXPECT_TRUE(TextureLoaded(1));
  EXPECT_FALSE(TextureLoaded(2));
  EXPECT_TRUE(TextureLoaded(3));
  EXPECT_TRUE(SoundLoaded(1));
  EXPECT_EQ(LoaderLines(), (std::vector<std::string>{
                               "Error: LoadMedia --> Texture=gone.png",
                               "Error: LoadMedia --> Map=bad.map",
                               "Error: LoadMedia --> Music=gone.mp3",
                               "Error: LoadMedia --> Sprite Animation File=bad_anims.txt",
                               "Error: LoadMedia --> SpriteEngine Spline File=bad_path.txt",
                               "Error: LoadMedia --> Font File=gone_font.txt",
                           }));
  // The loader's own lines stand alone: no error block of its own follows a failing entry.
  for (const auto& line : MediaLog()) EXPECT_NE(line, "Error: (LoadMedia)");
}

TEST_F(MediaListTest, AListThatEndsEarlyWritesTheBlockAndKeepsWhatLoaded) {
  PutImage("a.png");
  PutSound("s1.wav");
  EXPECT_FALSE(Load({"1", "a.png", "1", "s1.wav"}));
  EXPECT_TRUE(TextureLoaded(1));
  EXPECT_TRUE(SoundLoaded(1));
  EXPECT_EQ(MediaLog(), (std::vector<std::string>{kBlockSeparator, "Error: (LoadMedia)", "Path=" + State().MediaPath,
                                                  "MediaFile=list.txt", "Filename=s1.wav"}));
}

TEST_F(MediaListTest, UnreadableListsWriteTheBlockWithTheLastField) {
  struct Case {
    std::vector<std::string> fields;
    const char* lastField;
  };
  const std::vector<Case> cases = {
      {{"two"}, "two"},                                               // a text where a number is expected
      {{"0", "1.5"}, "1.5"},                                          // a fraction
      {{"0", "0", "MAPFILE", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE", "f.txt", "1", "x"}, "x"},
      {{"0", "0", "MAPFILE", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE", "f.txt", "1", "2"}, "2"},
      {{"99999999999"}, "99999999999"},                               // beyond a Long
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(media() / "data.log");
    EXPECT_FALSE(Load(c.fields)) << c.lastField;
    const auto log = MediaLog();
    ASSERT_EQ(log.size(), 5u) << c.lastField;
    EXPECT_EQ(log[1], "Error: (LoadMedia)");
    EXPECT_EQ(log[4], std::string("Filename=") + c.lastField);
  }
  std::filesystem::remove(media() / "data.log");
  EXPECT_FALSE(engine.LoadMedia("missing.txt"));
  EXPECT_EQ(MediaLog(), (std::vector<std::string>{kBlockSeparator, "Error: (LoadMedia)", "Path=" + State().MediaPath,
                                                  "MediaFile=missing.txt", "Filename="}));
}

TEST_F(MediaListTest, AnEmptyServiceIsMadeOnTheSpotAndKept) {
  PutImage("a.png");
  PutSound("s1.wav");
  engine.Sound(nullptr);
  ASSERT_TRUE(Load({"1", "a.png", "1", "s1.wav", "MAPFILE", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE",
                    "FONTFILE"}));
  EXPECT_TRUE(TextureLoaded(1));
  EXPECT_TRUE(SoundLoaded(1));
  EXPECT_TRUE(static_cast<bool>(engine.Sound()));
  EXPECT_FALSE(std::filesystem::exists(media() / "data.log"));
}

// Before Initialize the root holds no services. Each entry's service is made as the entry
// needs it and is then used as it stands: the map loads, while the texture and the sound
// fail as their services do before start-up (no slots, no sound device), each with its
// line, and the list goes on to its end.
TEST_F(MediaListTest, BeforeInitializeEachEntryMakesItsServiceAndTheListGoesOn) {
  CoreState& s = State();
  s.MaxTextures = 0;
  s.TextureSlots.clear();
  s.SoundOn = false;
  PutImage("a.png");
  PutSound("s1.wav");
  auto writer = detail::MakeService<Map>();
  writer->Init(8, 8, 3, 2, 16, 16, 2, 2, 1);
  ASSERT_TRUE(writer->SaveMap((media() / "level.map").string()));
  ResetMapTables();

  KwazelEngine fresh;
  fresh.Path(media().string());
  fresh.LogState(true);
  // A list of nothing needs no service and makes none.
  PutList({"0", "0", "MAPFILE", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE", "FONTFILE"});
  EXPECT_TRUE(fresh.LoadMedia("list.txt"));
  EXPECT_FALSE(fresh.Texture() || fresh.Sound() || fresh.Map());

  PutList({"1", "a.png", "1", "s1.wav", "level.map", "MUSICFILE", "ANIMATIONFILE", "SPLINEFILE", "FONTFILE"});
  EXPECT_FALSE(MapLayer().Map.MapInitialized);
  EXPECT_FALSE(fresh.LoadMedia("list.txt"));
  EXPECT_TRUE(fresh.Texture() && fresh.Sound() && fresh.Map());
  EXPECT_FALSE(fresh.Music() || fresh.SpriteAnimate() || fresh.SpriteEngine() || fresh.Font() || fresh.Scene() ||
               fresh.Device());
  EXPECT_TRUE(MapLayer().Map.MapInitialized);
  EXPECT_EQ(MapLayer().Map.MapWidth, 3);
  EXPECT_EQ(MediaLog(), (std::vector<std::string>{"Error: LoadMedia --> Texture=a.png",
                                                  "Error: LoadMedia --> Sound=s1.wav"}));
  // The services made stay with the root: a second call uses the same ones.
  const auto texture = fresh.Texture();
  EXPECT_FALSE(fresh.LoadMedia("list.txt"));
  EXPECT_EQ(fresh.Texture(), texture);
}

TEST_F(MediaListTest, NamesThatLeaveTheMediaFolderAreRefused) {
  // Real files beside the media folder, which the list must not reach.
  test::WriteFile(dir / "outside.png", platform::EncodePng(test::Gradient(4, 4)));
  test::WriteFile(dir / "outside.txt", "1\n0,0,8,8,1\n0,0\n1\n");
  std::filesystem::create_directories(media() / "sub");
  PutImage("sub/inside.png");
  EXPECT_FALSE(Load({"3", "../outside.png", "..\\outside.png", "sub\\inside.png", "1",
                     (dir / "outside.png").string(), "MAPFILE", "MUSICFILE", "../outside.txt", "SPLINEFILE",
                     "FONTFILE"}));
  EXPECT_FALSE(TextureLoaded(1));
  EXPECT_FALSE(TextureLoaded(2));
  EXPECT_TRUE(TextureLoaded(3));  // a subfolder of the media folder is inside it
  EXPECT_EQ(State().AnimTotal(), 0);
  EXPECT_EQ(LoaderLines(), (std::vector<std::string>{
                               "Error: LoadMedia --> Texture=../outside.png",
                               "Error: LoadMedia --> Texture=..\\outside.png",
                               "Error: LoadMedia --> Sound=" + (dir / "outside.png").string(),
                               "Error: LoadMedia --> Sprite Animation File=../outside.txt",
                           }));
}

}  // namespace
}  // namespace kwz
