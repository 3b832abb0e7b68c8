// Texture slots: loading with colour keys, batches, blank textures, saving and queries.
#include <filesystem>

#include <kwz210/Error.h>
#include <kwz210/Texture.h>
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"
#include "platform/ImageCodec.h"

namespace kwz::test {
namespace {

// Opaque magenta as ARGB. Read as a signed 32-bit number it is -65281, the form in which the slots
// keep the default key.
constexpr uint32_t kMagentaPixel = 0xFFFF00FF;

platform::Image Picture() {
  platform::Image img(4, 3, 0xFF204060);
  img.At(1, 1) = kMagentaPixel;
  img.At(2, 0) = 0xFF00FF00;
  img.At(3, 2) = 0x80FF00FF;  // magenta, but not opaque: no match for the default key
  return img;
}

// Files are written to the temporary folder that is also the media path, so tests load them by
// bare name. The slot table holds 32 usable slots, which makes 33 the first index past its end.
class TextureLoad : public TextureFixture {
 protected:
  void WritePng(const std::string& name, const platform::Image& img = Picture()) {
    WriteFile(dir / name, platform::EncodePng(img));
  }
  // Follows the slot's pixel pointer without a check, so the slot must hold a picture.
  const platform::Image& Pixels(int i) { return *State().TextureSlots[i].pixels; }
  std::shared_ptr<Texture> tex = detail::MakeService<Texture>();
};

// A key has to match all four bytes of a pixel, alpha included, and matching pixels become 0. With
// the green key the pixel at (2, 0) goes to 0 while opaque magenta stays as it is.
TEST_F(TextureLoad, ColourKeysTurnTheirPixelsTransparent) {
  WritePng("a.png");
  struct Case {
    int32_t key;
    uint32_t atKey, atGreen, atHalfMagenta;
  };
  const Case cases[] = {
      {-1, 0, 0xFF00FF00, 0x80FF00FF},              // default: opaque magenta
      {0, kMagentaPixel, 0xFF00FF00, 0x80FF00FF},        // no key
      {static_cast<int32_t>(0xFF00FF00), kMagentaPixel, 0, 0x80FF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(tex->Load(3, "a.png", c.key));
    EXPECT_EQ(Pixels(3).At(1, 1), c.atKey);
    EXPECT_EQ(Pixels(3).At(2, 0), c.atGreen);
    EXPECT_EQ(Pixels(3).At(3, 2), c.atHalfMagenta);
    EXPECT_EQ(Pixels(3).At(0, 0), 0xFF204060u);
    // The slot stores the key that was applied: -1 turns into the magenta value, while 0, no key,
    // stays 0.
    EXPECT_EQ(State().TextureSlots[3].colorKey, c.key == -1 ? -65281 : c.key);
    // The renderer's texture is made from the keyed pixels.
    EXPECT_EQ(static_cast<const MemoryTexture*>(SlotTexture(3))->Pixels().Pixels(), Pixels(3).Pixels());
  }
}

TEST_F(TextureLoad, SlotTakesThePathAsOpened) {
  WritePng("a.png");
  ASSERT_TRUE(tex->Load(3, "a.png"));
  EXPECT_EQ(State().TextureSlots[3].fileName, dir.str() + "a.png");
  EXPECT_TRUE(tex->IsLoaded(3));
  EXPECT_EQ(tex->GetWidth(3), 4);
  EXPECT_EQ(tex->GetHeight(3), 3);
  EXPECT_EQ(tex->GetHandle(3).get(), static_cast<const TextureObject*>(SlotTexture(3)));

  const std::string full = (dir / "a.png").string();
  // With the last argument true the name is a full path, and the media path is not put in front of
  // it.
  ASSERT_TRUE(tex->Load(4, full, -1, true));
  EXPECT_EQ(State().TextureSlots[4].fileName, full);
  // Backslashes from data find the same file.
  std::filesystem::create_directory(dir / "sub");
  WritePng("sub/b.png");
  EXPECT_TRUE(tex->Load(5, "sub\\b.png"));
}

// The slot is loaded first, to show that a failed load also drops the picture that was there. A
// file of one byte is reported like a missing one, with number 53.
TEST_F(TextureLoad, MissingOrShortFileLogsTheBlockAndEmptiesTheSlot) {
  WritePng("a.png");
  ASSERT_TRUE(tex->Load(3, "a.png"));
  WriteFile(dir / "one.png", "x");
  EXPECT_FALSE(tex->Load(3, "one.png"));
  EXPECT_FALSE(tex->IsLoaded(3));
  EXPECT_EQ(tex->GetHandle(3), nullptr);
  const auto log = Log();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], std::string(LogSeparator));
  EXPECT_EQ(LogText(log[1]), "Error: (Texture.Load)");
  EXPECT_EQ(LogText(log[2]), "Path=" + dir.str());
  EXPECT_EQ(LogText(log[3]), "Filename=one.png");
  EXPECT_EQ(LogText(log[4]), "Source: Texture");
  EXPECT_EQ(LogText(log[5]), "Number: 53");
  EXPECT_EQ(LogText(log[6]), "Description: File not found: " + dir.str() + "one.png");
}

TEST_F(TextureLoad, CorruptFilesFailWithTheirReason) {
  std::string png = platform::EncodePng(Picture());
  // Half a PNG and plain text are both long enough to be read, so they fail in decoding with
  // number 5, not 53.
  WriteFile(dir / "cut.png", png.substr(0, png.size() / 2));
  WriteFile(dir / "junk.png", "not an image at all");
  for (const char* name : {"cut.png", "junk.png"}) {
    SCOPED_TRACE(name);
    // Removed on each pass so that the log holds one block of seven lines, and the fixed indexes
    // below fit it.
    std::filesystem::remove(dir / "data.log");
    EXPECT_FALSE(tex->Load(2, name));
    EXPECT_FALSE(tex->IsLoaded(2));
    const auto log = Log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(LogText(log[3]), std::string("Filename=") + name);
    EXPECT_EQ(LogText(log[5]), "Number: 5");
    EXPECT_NE(log[6].find("Invalid image file"), std::string::npos);
  }
}

// Each call answers a bad index in its own way: Load and Create return false without logging,
// GetHandle gives null, IsLoaded logs one line, and GetWidth raises 9. The empty-log check must
// come before IsLoaded writes its line.
TEST_F(TextureLoad, IndexesOutsideTheTable) {
  WritePng("a.png");
  EXPECT_FALSE(tex->Load(0, "a.png"));
  EXPECT_FALSE(tex->Load(33, "a.png"));
  EXPECT_FALSE(tex->Create(33, 16));
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(tex->GetHandle(0), nullptr);
  EXPECT_EQ(tex->GetHandle(99), nullptr);

  EXPECT_FALSE(tex->IsLoaded(0));
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(LogText(log[0]), "Error: Index passed to Texture.IsLoaded < 1 or > MaxTextures.");

  for (int32_t bad : {0, -1, 33, 1000}) {
    EXPECT_EQ(RaisedNumber([&] { tex->GetWidth(bad); }), 9) << bad;
  }
  EXPECT_EQ(RaisedNumber([&] { tex->GetWidth(7); }), 91);  // in range, empty
}

// A missing file makes the batch return false but does not end it: t3 is still loaded after t2 was
// not found. Just one block of four lines is logged.
TEST_F(TextureLoad, BatchLoadsNumberedFilesAndGoesOnPastMissingOnes) {
  WritePng("t1.png");
  WritePng("t3.png");
  EXPECT_FALSE(tex->LoadBatch(3));
  EXPECT_TRUE(tex->IsLoaded(1));
  EXPECT_FALSE(tex->IsLoaded(2));
  EXPECT_TRUE(tex->IsLoaded(3));
  EXPECT_EQ(State().TextureSlots[3].fileName, dir.str() + "t3.png");
  EXPECT_EQ(Pixels(1).At(1, 1), 0u);
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(LogText(log[1]), "Error: (Texture.LoadBatch)");
  EXPECT_EQ(LogText(log[2]), "Path=" + dir.str());
  EXPECT_EQ(LogText(log[3]), "Filename=t2.png");

  WritePng("t2.png");
  // Key 0 reloads all three files without a colour key, so magenta stays in the picture.
  EXPECT_TRUE(tex->LoadBatch(3, 0));
  EXPECT_EQ(Pixels(2).At(1, 1), kMagentaPixel);

  // A fractional total rounds halves to even: 2.5 loads two files.
  State().TextureSlots.assign(33, TextureSlot{});
  EXPECT_TRUE(tex->LoadBatch(2.5));
  EXPECT_TRUE(tex->IsLoaded(2));
  EXPECT_FALSE(tex->IsLoaded(3));
}

TEST_F(TextureLoad, BatchStopsAtACorruptFileAndRefusesBadTotals) {
  // These files hold PNG data under a bmp name. That the first one loads shows that the content
  // and not the extension decides how a file is decoded.
  WritePng("t1.bmp");
  WriteFile(dir / "t2.bmp", "corrupt!");
  WritePng("t3.bmp");
  EXPECT_FALSE(tex->LoadBatch(3, -1, "bmp"));
  EXPECT_TRUE(tex->IsLoaded(1));
  EXPECT_FALSE(tex->IsLoaded(2));
  EXPECT_FALSE(tex->IsLoaded(3));  // not reached
  EXPECT_EQ(LogText(Log()[3]), "Filename=t2.bmp");

  // A bad total is refused before any slot is touched, so slot 1 keeps its texture from the batch
  // above.
  for (double total : {0.0, -3.0, 33.0}) {
    std::filesystem::remove(dir / "data.log");
    EXPECT_FALSE(tex->LoadBatch(total));
    const auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(LogText(log[2]), "Total passed < 1 or > texture max.");
  }
  EXPECT_TRUE(tex->IsLoaded(1));
}

// Slot 5 can be created only once slot 4 is loaded. Slot 1 has no usable slot before it and is
// refused without a log entry, whereas the refusal for slot 5 is logged.
TEST_F(TextureLoad, CreateNeedsTheSlotBeforeIt) {
  EXPECT_FALSE(tex->Create(1, 256));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(tex->Create(5, 256));
  EXPECT_EQ(LogText(Log()[1]), "Error: (Texture.Create)");
  EXPECT_FALSE(tex->IsLoaded(5));

  WritePng("a.png");
  ASSERT_TRUE(tex->Load(4, "a.png"));
  ASSERT_TRUE(tex->Create(5, 64));
  const TextureSlot& slot = State().TextureSlots[5];
  EXPECT_TRUE(slot.loaded);
  EXPECT_EQ(slot.fileName, "");
  EXPECT_EQ(slot.colorKey, -65281);
  EXPECT_EQ(tex->GetWidth(5), 64);
  EXPECT_EQ(tex->GetHeight(5), 64);
  EXPECT_EQ(slot.pixels->At(63, 63), 0u);
  // Sizes the renderer cannot hold are refused, and the slot is left empty.
  EXPECT_FALSE(tex->Create(5, 0));
  EXPECT_FALSE(tex->Create(5, 1 << 20));
  EXPECT_FALSE(tex->IsLoaded(5));
  EXPECT_EQ(tex->GetMaxTextureWidth(), 16384);
  // The limit is asked of the display at each call, so the change applies at once: 128 is still
  // accepted and 129 refused.
  NullInside(*recorder).SetMaxTextureSize(128);
  EXPECT_EQ(tex->GetMaxTextureWidth(), 128);
  EXPECT_EQ(tex->GetMaxTextureHeight(), 128);
  EXPECT_TRUE(tex->Create(5, 128));
  EXPECT_FALSE(tex->Create(5, 129));
}

TEST_F(TextureLoad, SavedFilesLoadBackWithTheSamePixels) {
  platform::Image img(5, 4);
  // Alpha climbs by about 12 from pixel to pixel, so a format that lost or flattened alpha would
  // not load back equal.
  for (int32_t i = 0; i < 20; ++i) img.Pixels()[static_cast<size_t>(i)] = 0x01000000u * static_cast<uint32_t>(i * 12) + 0x00123456u * static_cast<uint32_t>(i);
  WritePng("src.png", img);
  ASSERT_TRUE(tex->Load(2, "src.png", 0));
  for (auto [format, name] : {std::pair{BMP, "out.bmp"}, std::pair{DDS, "out.dds"},
                              std::pair{static_cast<KWZTextureSaveFormat>(2), "out.tga"},
                              std::pair{static_cast<KWZTextureSaveFormat>(3), "out.png"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tex->Save(2, name, false, format));
    // Key 0 keeps this load from changing pixels, so the comparison tests the file alone.
    ASSERT_TRUE(tex->Load(6, name, 0));
    EXPECT_EQ(Pixels(6).Pixels(), img.Pixels());
  }
  // The DDS starts with its magic; the BMP with its own.
  EXPECT_EQ(ReadFile(dir / "out.dds").substr(0, 4), "DDS ");
  EXPECT_EQ(ReadFile(dir / "out.bmp").substr(0, 2), "BM");

  const std::string full = (dir / "full.dds").string();
  EXPECT_TRUE(SaveTexture(2, full));
  EXPECT_TRUE(std::filesystem::exists(full));
  EXPECT_TRUE(Log().empty());
}

TEST_F(TextureLoad, SaveFailuresLeaveNoFile) {
  EXPECT_FALSE(tex->Save(9, "empty.bmp"));
  EXPECT_FALSE(tex->Save(99, "outside.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.bmp"));
  const auto log = Log();
  ASSERT_EQ(log.size(), 12u);
  EXPECT_EQ(LogText(log[1]), "Error: (Texture.Save)");
  EXPECT_EQ(LogText(log[2]), "File: " + dir.str() + "empty.bmp");
  EXPECT_EQ(LogText(log[10]), "Number: 9");

  WritePng("a.png");
  ASSERT_TRUE(tex->Load(2, "a.png"));
  EXPECT_FALSE(tex->Save(2, "nofolder/x.bmp"));
  EXPECT_FALSE(tex->Save(2, "x.xyz", false, static_cast<KWZTextureSaveFormat>(7)));
  EXPECT_FALSE(SaveTexture(2, (dir / "nofolder" / "x.dds").string()));
  // Counting the whole folder also catches a partly written file under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // a.png, data.log
}

TEST_F(TextureLoad, TexturesSurviveARestoreThroughTheirFiles) {
  WritePng("a.png");
  ASSERT_TRUE(tex->Load(2, "a.png"));
  ASSERT_TRUE(tex->Create(3, 8));
  // These are copies, since releasing and reloading replaces the slots' own pixels.
  const auto a = Pixels(2).Pixels();
  const auto b = Pixels(3).Pixels();

  ASSERT_TRUE(SaveTexturesForRestore());
  EXPECT_TRUE(std::filesystem::exists(dir / "kwzrestore2.dds"));
  EXPECT_TRUE(std::filesystem::exists(dir / "kwzrestore3.dds"));
  // Slot 1 was never loaded, so no file is written for it.
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore1.dds"));
  ReleaseTextures();
  EXPECT_EQ(SlotTexture(2), nullptr);
  // The slot stays marked as loaded although its texture is gone.
  EXPECT_TRUE(State().TextureSlots[2].loaded);

  auto fresh = MakeRecordingDisplay();
  // A new display takes the place of the old one, and its count of 2 shows that both textures were
  // made again on it.
  State().Display = fresh;
  ASSERT_TRUE(ReloadTexturesAfterRestore());
  EXPECT_EQ(fresh->created, 2);
  EXPECT_EQ(Pixels(2).Pixels(), a);
  EXPECT_EQ(Pixels(3).Pixels(), b);
  // The slot keeps the name of its source file, not that of the temporary restore file.
  EXPECT_EQ(State().TextureSlots[2].fileName, dir.str() + "a.png");
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore2.dds"));
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore3.dds"));
}

TEST_F(TextureLoad, ARestoreThatCannotWriteLeavesNoFile) {
  WritePng("a.png");
  ASSERT_TRUE(tex->Load(2, "a.png"));
  ASSERT_TRUE(tex->Load(4, "a.png"));
  State().TextureSlots[4].pixels.reset();  // its save fails
  EXPECT_FALSE(SaveTexturesForRestore());
  // Slot 2 has sound pixels, yet no file of its may remain once slot 4 has failed.
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore2.dds"));
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore4.dds"));

  // A reload that meets a missing file fails and deletes what is left.
  ASSERT_TRUE(SaveTexture(2, RestoreFilePath(2)));
  // Slots 2, 4 and 6 are now loaded, but only 2 and 6 have a file. The reload fails at 4 and still
  // has to delete the file of 6.
  ASSERT_TRUE(tex->Load(6, "a.png"));
  ASSERT_TRUE(SaveTexture(6, RestoreFilePath(6)));
  ReleaseTextures();
  EXPECT_FALSE(ReloadTexturesAfterRestore());
  EXPECT_FALSE(std::filesystem::exists(dir / "kwzrestore6.dds"));
  const auto log = Log();
  ASSERT_GE(log.size(), 5u);
  // Counted from the end, because the failed save above may have logged lines of its own.
  EXPECT_EQ(LogText(log[log.size() - 4]), "Error: (init_texturesbackup)");
  EXPECT_EQ(LogText(log[log.size() - 2]), "Number: 53");
}

}  // namespace
}  // namespace kwz::test
