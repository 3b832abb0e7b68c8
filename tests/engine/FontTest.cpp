// Bitmap fonts: reading font files, drawing, copying and measuring text.
#include <kwz210/Error.h>
#include <kwz210/Font.h>
#include "core/AnsiText.h"
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"

namespace kwz::test {
namespace {

// Writes small font files as text, loads them with Font.Init and checks the rectangles, the
// recorded quads and the copied pixels. A file gives the height and the number of rows, then for
// each row a count and pairs of left edge and width; characters are numbered on from code 32
// across the rows. Init has to succeed before a font can be measured or drawn, so most tests begin
// with InitFrom, which uses font 1 and texture slot 5. Slot 6 serves as the destination for text
// put into a texture.
class FontTest : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    // The font table is shared state, so characters loaded by an earlier test would otherwise
    // still have a width.
    State().FontTable = {};
    PutSlot(5, Gradient(64, 64));
    // One plain colour, so a pixel that a copy did not touch can be recognised.
    PutSlot(6, platform::Image(32, 32, 0xFF00FF00));
  }
  bool InitFrom(const std::string& text, float xo = 0, float yo = 0, int32_t index = 1) {
    WriteFile(dir / "f.txt", text);
    return font->Init(index, "f.txt", 5, xo, yo);
  }
  KWZFontCharRect Rect(int32_t code) { return font->GetCharRect(1, code); }
  std::shared_ptr<Font> font = detail::MakeService<Font>();
};

TEST_F(FontTest, RowsGiveEachCharacterItsRectangle) {
  // Height 16, two rows. The first holds three characters, codes 32 to 34, and the second two,
  // codes 35 and 36, with its top at 16.
  ASSERT_TRUE(InitFrom("16\r\n2\r\n3,0,10,12,8,22,9\r\n2,0,11,13,7\r\n"));
  const KWZFontCharRect space = Rect(32);
  EXPECT_EQ(space.Texture, 5);
  EXPECT_EQ(space.SrcX, 0);
  EXPECT_EQ(space.SrcY, 0);
  EXPECT_EQ(space.Width, 10);
  EXPECT_EQ(space.Height, 16);
  EXPECT_EQ(Rect(34).SrcX, 22);
  EXPECT_EQ(Rect(34).SrcY, 0);
  EXPECT_EQ(Rect(35).SrcY, 16);
  EXPECT_EQ(Rect(36).SrcX, 13);
  EXPECT_EQ(Rect(36).SrcY, 16);
  EXPECT_EQ(Rect(36).Width, 7);
  EXPECT_EQ(Rect(37).Width, 0);  // never given
  EXPECT_EQ(Rect(10).Width, 0);  // slot 0
  // Two lines of height 16 at scale 1.5 make 48.
  EXPECT_FLOAT_EQ(font->GetHeight(1, 2, 1.5f), 48);
}

TEST_F(FontTest, PerRowModeAndOffsetsRoundHalvesToEven) {
  // A leading 0 selects the form in which each row gives its own top after its count: 5 for the
  // first row, 40 for the second. The offsets are added before rounding.
  ASSERT_TRUE(InitFrom("0,16,2,2,5,3,10,2,9\n1,40,1,4\n", 0.5f, -0.5f));
  EXPECT_EQ(Rect(32).SrcX, 4);   // 3.5 -> 4
  EXPECT_EQ(Rect(33).SrcX, 2);   // 2.5 -> 2
  EXPECT_EQ(Rect(32).SrcY, 4);   // 4.5 -> 4
  EXPECT_EQ(Rect(34).SrcY, 40);  // 39.5 -> 40
  EXPECT_EQ(Rect(34).Width, 4);
  EXPECT_EQ(Rect(34).Height, 16);
}

TEST_F(FontTest, BadFilesAreRefusedWithTheirBlock) {
  EXPECT_FALSE(font->Init(17, "f.txt", 5));
  EXPECT_FALSE(font->Init(0, "f.txt", 5));
  auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(LogText(log[0]), "Index passed to Font.Init not between 1-16.");

  EXPECT_FALSE(font->Init(1, "missing.txt", 5));
  // A file that stops after the height is refused like a missing one, without a log entry.
  WriteFile(dir / "one.txt", "8");
  EXPECT_FALSE(font->Init(1, "one.txt", 5));
  EXPECT_EQ(Log().size(), 2u);  // silent

  struct Case {
    const char* text;
    int32_t number;
  };
  const Case cases[] = {
      {"16,2,3,0,10,12,8", 62},                  // short
      {"16,x,3", 13},                             // not a number
      {"16,300,1", 9},                            // more rows than the table
      {"16,2,200,", 62},                          // truncated after a count
      {"16,1,225", 9},                            // more characters than codes 32..255
      {"16,1,-1", 9},                             // negative count
      {"16,1,1e12", 6},                           // past a Long
      {"-4,1,1,0,1", 5},                          // negative height
      // Values whose rectangle edges (left + width, top + height) would pass a Long.
      {"16,1,1,2147483000,1000", 5},
      {"16,1,1,0,2147483647", 5},
      {"16,1,1,0,-2147483647", 5},
      {"0,16,1,1,2147483640,0,4", 5},  // a row's own top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The log is removed first so that the entries counted below belong to this case alone.
    std::filesystem::remove(dir / "data.log");
    EXPECT_FALSE(InitFrom(c.text));
    log = Log();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(LogText(log[1]), "Error: (Font.Init)");
    EXPECT_EQ(LogText(log[2]), "File not found or file error.");
    EXPECT_EQ(LogText(log[4]), "Filename=f.txt");
    EXPECT_EQ(LogText(log[6]), "Number: " + std::to_string(c.number));
  }
  // Two rows together past the table: the first row's values are kept, nothing written
  // beyond the last slot.
  ASSERT_FALSE(InitFrom("16,2,200," + [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "1,3,";
    return s;
  }() + "25"));
  // Code 231 is the last of the first row, 32 + 199.
  EXPECT_EQ(Rect(231).Width, 3);
  // The next font in the table shows whether the refused row wrote past the end of this one.
  EXPECT_EQ(State().FontTable[2].Values[0], 0);
  // An offset that carries a position that far is refused the same way.
  EXPECT_FALSE(InitFrom("16,1,1,0,4", 2.1e9f));
  EXPECT_FALSE(InitFrom("16,1,1,0,4", 0, -2.1e9f));
  EXPECT_TRUE(InitFrom("16,1,1,16000,4", 16000, 16000));
  EXPECT_EQ(Rect(32).SrcX, 32000);
}

TEST_F(FontTest, RenderDrawsEachCharacterAndAdvances) {
  ASSERT_TRUE(InitFrom("16,1,3,0,10,20,8,40,6"));
  // The default spacing of 2 follows the last character too: 10 + 2 + 8 + 2 = 22.
  EXPECT_FLOAT_EQ(font->GetStringWidth(1, " !"), 22);
  font->Render(1, " !", 100, 50.5f);
  ASSERT_EQ(recorder->draws.size(), 2u);
  const auto& a = recorder->draws[0].Quad;
  const auto& b = recorder->draws[1].Quad;
  EXPECT_FLOAT_EQ(a.X, 100);
  EXPECT_FLOAT_EQ(a.Y, 50.5f);  // no rounding
  EXPECT_FLOAT_EQ(b.X, 112);
  EXPECT_EQ(a.Source.Left, 0);
  EXPECT_EQ(a.Source.Right, 10);
  EXPECT_EQ(a.Source.Bottom, 16);
  EXPECT_EQ(b.Source.Left, 20);
  EXPECT_EQ(b.Source.Right, 28);
  EXPECT_EQ(a.Texture, SlotTexture(5));
  EXPECT_EQ(a.Color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(a.CenterX, 0);
  EXPECT_FLOAT_EQ(a.Angle, 0);

  recorder->draws.clear();
  font->Render(1, "!\" ", 10.25f, 0, 1, 128, 255, 0, 0, 2, true, 1.5f, 0.5f);
  ASSERT_EQ(recorder->draws.size(), 3u);
  // The common scale multiplies the one for each axis: 2 * 1.5 = 3 and 2 * 0.5 = 1.
  EXPECT_FLOAT_EQ(recorder->draws[0].Quad.ScaleX, 3);
  EXPECT_FLOAT_EQ(recorder->draws[0].Quad.ScaleY, 1);
  // The spacing is scaled with the character: (8 + 1) * 3 = 27 to the second, then (6 + 1) * 3 =
  // 21 to the third.
  EXPECT_FLOAT_EQ(recorder->draws[1].Quad.X, 10.25f + 9 * 3);
  EXPECT_FLOAT_EQ(recorder->draws[2].Quad.X, 10.25f + 9 * 3 + 7 * 3);
  EXPECT_EQ(recorder->draws[0].Quad.Color, 0x80FF0000u);
  EXPECT_EQ(recorder->draws[0].Quad.Blend, platform::BlendMode::Additive);
  EXPECT_FLOAT_EQ(font->GetStringWidth(1, "!\" ", 1, 2, 1.5f), 9 * 3 + 7 * 3 + 11 * 3);
  const KWZFontStringSize size = font->GetStringSize(1, "!\" ", 1, 2, 1.5f, 0.5f);
  EXPECT_FLOAT_EQ(size.Width, 81);
  EXPECT_FLOAT_EQ(size.Height, 16);

  recorder->draws.clear();
  font->RenderFast(1, " !", 0.5f, 1);
  // RenderFast takes no spacing here and uses 2: 0.5 + 10 + 2 = 12.5. The draw after an additive
  // one must be back to normal blending.
  EXPECT_FLOAT_EQ(recorder->draws[1].Quad.X, 12.5f);
  EXPECT_EQ(recorder->draws[1].Quad.Blend, platform::BlendMode::Normal);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(FontTest, CharactersWithoutASlotAreSkipped) {
  ASSERT_TRUE(InitFrom("16,1,3,0,10,20,8,40,6"));
  font->Render(1, "\t!\n", 0, 0);
  ASSERT_EQ(recorder->draws.size(), 1u);
  // A skipped character does not advance either, neither by a width nor by the spacing, so the
  // mark after the tab starts at 0.
  EXPECT_FLOAT_EQ(recorder->draws[0].Quad.X, 0);
  EXPECT_FLOAT_EQ(font->GetStringWidth(1, "\x01!"), 10);
}

TEST_F(FontTest, TextIsReadAsWindows1252Codes) {
  EXPECT_EQ(ToAnsiCodes("A\xC3\xA9\xE2\x82\xAC"), "A\xE9\x80");  // é, €
  EXPECT_EQ(ToAnsiCodes("\xE9t\xE9"), "\xE9t\xE9");               // already 1252
  // The expected string is built by count because a literal holding only a zero byte would convert
  // to an empty string.
  EXPECT_EQ(ToAnsiCodes("\xE4\xB8\xAD"), std::string(1, '\0'));   // no code
  EXPECT_EQ(ToAnsiCodes("\xC0\x80"), "\xC0\x80");                   // overlong: bytes
}

TEST_F(FontTest, MalformedUtf8IsReadAsWindows1252Bytes) {
  // Input that is not valid UTF-8 comes back byte for byte; even a valid start, as in the second
  // case, does not change that.
  EXPECT_EQ(ToAnsiCodes("\xED\xA0\x80"), "\xED\xA0\x80");  // a surrogate
  EXPECT_EQ(ToAnsiCodes("a\xE2\x82"), "a\xE2\x82");          // truncated at the end
  EXPECT_EQ(ToAnsiCodes("\xC3("), "\xC3(");                   // a continuation byte missing
}

TEST_F(FontTest, CopyToTexturePlacesRawPixels) {
  // Height 4, two characters: 3 pixels wide from left 0 and 2 wide from left 10.
  ASSERT_TRUE(InitFrom("4,1,2,0,3,10,2"));
  font->CopyToTexture(6, 1, " !", 1.5f, 2.5f, 1);  // x 1.5 -> 2, then 5.5 -> 6; y 2.5 -> 2
  const platform::Image& dst = *State().TextureSlots[6].pixels;
  const platform::Image& src = *State().TextureSlots[5].pixels;
  // The first character covers x 2 to 4 and y 2 to 5, column 5 is the gap, and the second covers x
  // 6 and 7. Corners are compared, so a shift by one pixel shows.
  EXPECT_EQ(dst.At(2, 2), src.At(0, 0));
  EXPECT_EQ(dst.At(4, 5), src.At(2, 3));
  EXPECT_EQ(dst.At(5, 2), 0xFF00FF00u);  // the spacing
  EXPECT_EQ(dst.At(6, 2), src.At(10, 0));
  EXPECT_EQ(dst.At(7, 5), src.At(11, 3));
  EXPECT_EQ(dst.At(8, 2), 0xFF00FF00u);
  // The display's texture must be updated together with the pixels kept in the slot.
  EXPECT_EQ(static_cast<const MemoryTexture*>(SlotTexture(6))->Pixels().Pixels(), dst.Pixels());
  // The space is 3 wide and would reach from 31 to 34 in a texture of 32.
  EXPECT_EQ(RaisedNumber([&] { font->CopyToTexture(6, 1, " ", 31, 0); }), 5);  // past the edge
  font->CopyToTexture(6, 1, "", 0, 0);                          // nothing to copy
}

TEST_F(FontTest, RenderToTextureDrawsOnATarget) {
  ASSERT_TRUE(InitFrom("16,1,3,0,10,20,8,40,6"));
  font->RenderToTexture(6, 1, "!!", 1, 2, 2, 200, 255, 255, 255, 1, true);
  ASSERT_EQ(recorder->draws.size(), 2u);
  // The text is drawn on a target of its own, not directly on the texture in slot 6.
  EXPECT_NE(recorder->draws[0].Target, nullptr);
  EXPECT_NE(recorder->draws[0].Target, SlotTexture(6));
  EXPECT_EQ(recorder->draws[1].Quad.Blend, platform::BlendMode::Additive);
  // The target and the blend switch are shared state, so a later draw would go astray if they were
  // not put back.
  EXPECT_EQ(recorder->target, nullptr);
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_EQ(RaisedNumber([&] { font->Render(17, "!", 0, 0); }), 9);
}

}  // namespace
}  // namespace kwz::test
