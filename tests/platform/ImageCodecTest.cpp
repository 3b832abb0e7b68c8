#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/PeakResident.h"

namespace kwz::platform {
namespace {

Image Sample(int32_t w, int32_t h) {
  Image img(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      img.At(x, y) = (static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24) | (static_cast<uint32_t>(x * 9) << 16) |
                     (static_cast<uint32_t>(y * 7) << 8) | static_cast<uint32_t>((x + y) * 3);
  return img;
}

void PutLe32(std::string& s, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// A DDS header for the given pixel format, followed by data.
std::string DdsWith(int32_t w, int32_t h, uint32_t pfFlags, uint32_t fourcc, uint32_t bits,
                    std::array<uint32_t, 4> masks, const std::string& data) {
  std::string s = EncodeDds(Image(1, 1)).substr(0, 128);
  PutLe32(s, 12, static_cast<uint32_t>(h));
  PutLe32(s, 16, static_cast<uint32_t>(w));
  PutLe32(s, 80, pfFlags);
  PutLe32(s, 84, fourcc);
  PutLe32(s, 88, bits);
  for (int i = 0; i < 4; ++i) PutLe32(s, 92 + 4 * i, masks[i]);
  return s + data;
}

uint32_t Fcc(const char* s) {
  return static_cast<uint32_t>(s[0]) | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16) |
         (static_cast<uint32_t>(s[3]) << 24);
}

TEST(ImageCodec, WrittenFilesReadBackWithTheSamePixels) {
  const Image img = Sample(13, 7);
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"DDS", EncodeDds(img)},
                                    {"BMP", EncodeBmp(img)},
                                    {"TGA", EncodeTga(img)},
                                    {"PNG", EncodePng(img)}}) {
    SCOPED_TRACE(name);
    Image back;
    std::string error;
    ASSERT_TRUE(DecodeImage(bytes, back, error)) << error;
    ASSERT_EQ(back.Width(), 13);
    ASSERT_EQ(back.Height(), 7);
    EXPECT_EQ(back.Pixels(), img.Pixels());
  }
}

TEST(ImageCodec, OpaqueFormatsReadBackOpaque) {
  Image img = Sample(16, 8);
  for (uint32_t& p : img.Pixels()) p |= 0xFF000000u;
  Image back;
  std::string error;
  ASSERT_TRUE(DecodeImage(EncodePpm(img), back, error)) << error;
  EXPECT_EQ(back.Pixels(), img.Pixels());

  // JPEG loses a little: every channel stays close.
  Image flat(16, 8, 0xFF4080C0);
  ASSERT_TRUE(DecodeImage(EncodeJpeg(flat), back, error)) << error;
  ASSERT_EQ(back.Width(), 16);
  for (const uint32_t p : back.Pixels()) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x40, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xC0, 3);
  }
  // A PNM header that lies about its size, or ends early.
  EXPECT_FALSE(DecodeImage("P6\n# comment\n99999 2\n255\n", back, error));
  EXPECT_FALSE(DecodeImage("P6\n4", back, error));
  EXPECT_FALSE(DecodeImage("P6\n4 4\n255\nabc", back, error));
}

TEST(ImageCodec, FullyTransparentBmpStaysTransparent) {
  Image img(4, 4, 0x00102030);
  Image back;
  std::string error;
  ASSERT_TRUE(DecodeImage(EncodeBmp(img), back, error)) << error;
  EXPECT_EQ(back.At(2, 2), 0x00102030u);
}

TEST(ImageCodec, ReadsUncompressedDdsFormats) {
  struct Case {
    const char* name;
    uint32_t flags, bits;
    std::array<uint32_t, 4> masks;
    std::string data;
    uint32_t expected;
  };
  const Case cases[] = {
      {"R5G6B5", 0x40, 16, {0xF800, 0x07E0, 0x001F, 0}, std::string("\x1F\xF8", 2), 0xFFFF00FF},
      {"R8G8B8", 0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}, std::string("\x30\x20\x10", 3), 0xFF102030},
      {"A4R4G4B4", 0x41, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, std::string("\x0F\x8F", 2), 0x88FF00FF},
      {"L8", 0x20000, 8, {0xFF, 0, 0, 0}, std::string("\x80", 1), 0xFF808080},
      {"A8", 0x2, 8, {0, 0, 0, 0xFF}, std::string("\x40", 1), 0x40000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    std::string error;
    ASSERT_TRUE(DecodeImage(DdsWith(1, 1, c.flags, 0, c.bits, c.masks, c.data), out, error)) << error;
    EXPECT_EQ(out.At(0, 0), c.expected);
  }
}

TEST(ImageCodec, ReadsDxtBlocks) {
  // Colour block: c0 pure red, c1 pure blue; indices 0,1,2,3 across the first row.
  const std::string red = std::string("\x00\xF8", 2), blue = std::string("\x1F\x00", 2);
  const std::string idx = std::string("\xE4\x00\x00\x00", 4);  // 3 2 1 0 from the top bits: pixel i = i
  Image out;
  std::string error;

  // DXT1 with c0 > c1: four opaque colours, thirds between.
  ASSERT_TRUE(DecodeImage(DdsWith(4, 4, 0x4, Fcc("DXT1"), 0, {}, red + blue + idx), out, error)) << error;
  EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(out.At(1, 0), 0xFF0000FFu);
  EXPECT_EQ(out.At(2, 0), 0xFFAA0055u);
  EXPECT_EQ(out.At(3, 0), 0xFF5500AAu);
  EXPECT_EQ(out.At(3, 3), 0xFFFF0000u);

  // DXT1 with c0 <= c1: a midpoint and transparent black.
  ASSERT_TRUE(DecodeImage(DdsWith(4, 4, 0x4, Fcc("DXT1"), 0, {}, blue + red + idx), out, error)) << error;
  EXPECT_EQ(out.At(2, 0), 0xFF7F007Fu);
  EXPECT_EQ(out.At(3, 0), 0x00000000u);

  // DXT3: explicit 4-bit alpha, first pixel 0xF, second 0x8.
  const std::string alpha3 = std::string("\x8F\x00\x00\x00\x00\x00\x00\x00", 8);
  ASSERT_TRUE(DecodeImage(DdsWith(4, 4, 0x4, Fcc("DXT3"), 0, {}, alpha3 + red + blue + idx), out, error)) << error;
  EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(out.At(1, 0), 0x880000FFu);
  EXPECT_EQ(out.At(2, 1), 0x00FF0000u);

  // DXT5: a0 200, a1 100, first pixel index 1 (a1), second index 2 ((6 a0 + a1) / 7).
  const std::string alpha5 = std::string("\xC8\x64\x11\x00\x00\x00\x00\x00", 8);
  ASSERT_TRUE(DecodeImage(DdsWith(4, 4, 0x4, Fcc("DXT5"), 0, {}, alpha5 + red + blue + idx), out, error)) << error;
  EXPECT_EQ(out.At(0, 0) >> 24, 100u);
  EXPECT_EQ(out.At(1, 0) >> 24, 185u);
  EXPECT_EQ(out.At(0, 1) >> 24, 200u);

  // A 5 x 3 picture needs 2 x 1 blocks; its edge pixels come from the second block.
  ASSERT_TRUE(DecodeImage(DdsWith(5, 3, 0x4, Fcc("DXT1"), 0, {}, red + blue + idx + blue + red + idx), out, error));
  EXPECT_EQ(out.At(4, 0), 0xFF0000FFu);
}

TEST(ImageCodec, RefusesHostileAndTruncatedFiles) {
  const Image img = Sample(9, 5);
  // Every cut-short version of a valid file is refused without harm.
  for (const std::string& whole : {EncodeDds(img), EncodeBmp(img), EncodePng(img)}) {
    for (size_t n = 0; n < whole.size(); n += (n < 200 ? 1 : 37)) {
      Image out;
      std::string error;
      if (DecodeImage(std::string_view(whole).substr(0, n), out, error)) {
        // A decoder may accept a file missing only its trailer; never a short picture.
        EXPECT_EQ(out.Width(), 9);
        EXPECT_EQ(out.Height(), 5);
      } else {
        EXPECT_TRUE(out.Empty());
        EXPECT_FALSE(error.empty());
      }
    }
  }

  Image out;
  std::string error;
  // Sizes past the limit are refused before anything is allocated.
  EXPECT_FALSE(DecodeImage(DdsWith(100000, 100000, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, ""), out, error));
  EXPECT_FALSE(DecodeImage(DdsWith(0, 4, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, ""), out, error));
  std::string png = EncodePng(img);
  png[16] = 0x7F;  // width 0x7F000009
  EXPECT_FALSE(DecodeImage(png, out, error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
  // A chunk that claims more bytes than the file holds: SDL_image's reader would let
  // libpng skip on past the end of the input without ever returning.
  png = EncodePng(img);
  png[33] = png[34] = 0x10;  // the chunk after IHDR claims about 270 MB
  EXPECT_FALSE(DecodeImage(png, out, error));
  EXPECT_NE(error.find("truncated PNG"), std::string::npos);
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = tga[13] = tga[14] = tga[15] = '\xFF';
  tga[16] = 32;
  EXPECT_FALSE(DecodeImage(tga, out, error));
  // A small file may not claim a picture far beyond what it could hold.
  std::string bmp = EncodeBmp(img);
  bmp[18] = bmp[22] = 0;
  bmp[19] = bmp[23] = 0x10;  // 4096 x 4096 in a file of a few hundred bytes
  EXPECT_FALSE(DecodeImage(bmp, out, error));
  EXPECT_NE(error.find("bytes are too few"), std::string::npos);
  // A file read as one kind is never decoded as another: SDL_image, asked for a JPEG,
  // would otherwise render the SVG picture that follows a JPEG signature.
  EXPECT_FALSE(DecodeImage("\xFF\xD8\xFF\xFF\xCE\x0E\x0E\x0E\x0E\x0E\x0F\x0E\x0E\x0E\x0E\x0E\x0E\x0E\x4E\x44<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                           "<rect width='4' height='4' fill='red'/></svg>",
                           out, error));
  // Unknown formats, unknown compressions and odd bit counts.
  EXPECT_FALSE(DecodeImage("just some text, not a picture", out, error));
  EXPECT_FALSE(DecodeImage(DdsWith(4, 4, 0x4, Fcc("ATI2"), 0, {}, std::string(16, '\0')), out, error));
  EXPECT_FALSE(DecodeImage(DdsWith(1, 1, 0x40, 0, 12, {0xF00, 0xF0, 0xF, 0}, "\0\0"), out, error));
  EXPECT_FALSE(DecodeImage(DdsWith(8, 8, 0x4, Fcc("DXT5"), 0, {}, std::string(63, '\0')), out, error));
  EXPECT_TRUE(out.Empty());
}

// Small files whose headers claim huge pictures are refused before the pixels are
// allocated, whichever decoder reads them.
TEST(ImageCodec, HugeClaimsOfSmallFilesFailWithinAFewMegabytes) {
  struct Case {
    const char* what;
    std::string file;
  };
  const std::array<uint32_t, 4> argb{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  std::string pnm = "P5 00000000100000001 1\n255\n";  // 100000001 x 1 to SDL_image
  const Case cases[] = {
      {"DDS, 1.6 kB claiming 16384x16384", DdsWith(16384, 16384, 0x41, 0, 32, argb, std::string(1500, 'x'))},
      {"DXT1 DDS claiming 16384x16384", DdsWith(16384, 16384, 0x4, Fcc("DXT1"), 0, {}, std::string(1500, 'x'))},
      {"PNM with a long run of digits", pnm},
      {"PNM with a comment", "P6 #c\n16384\n16384 255\n" + std::string(1500, 'x')},
      {"P4 bitmap", "P4 16384 16384\n" + std::string(1500, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kwz::test::PeakRun run = kwz::test::RunMeasuringPeak(int64_t{64} << 20, [&] {
      Image out;
      std::string error;
      return !DecodeImage(c.file, out, error) && out.Empty() && !error.empty();
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
  // The same check lets through a real file of the size it claims.
  const Image big = Sample(600, 400);
  for (const std::string& file : {EncodeDds(big), EncodePpm(big)}) {
    Image out;
    std::string error;
    EXPECT_TRUE(DecodeImage(file, out, error)) << error;
    EXPECT_EQ(out.Width(), 600);
  }
}

TEST(ImageCodec, SurvivesCorruptedBytes) {
  // Deterministic corruption of valid files of every kind: any result is fine but a
  // crash, a picture past the limits, or a failure without a reason.
  std::string tga(18, '\0');
  tga[2] = 10;  // run-length true colour
  tga[12] = 8;
  tga[14] = 8;
  tga[16] = 32;
  tga += std::string(8 * 8 * 5, '\x81');
  const Image img = Sample(8, 8);
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const std::string& whole : {EncodeDds(img), EncodeBmp(img), EncodePng(img), EncodeJpeg(img), EncodePpm(img), tga}) {
    for (int round = 0; round < 300; ++round) {
      std::string bytes = whole;
      const int flips = 1 + static_cast<int>(next() % 6);
      for (int f = 0; f < flips; ++f) bytes[next() % bytes.size()] = static_cast<char>(next());
      Image out;
      std::string error;
      if (DecodeImage(bytes, out, error)) {
        EXPECT_GE(out.Width(), 1);
        EXPECT_LE(out.Width(), MaxImageSide);
        EXPECT_LE(out.Height(), MaxImageSide);
        EXPECT_EQ(out.Pixels().size(), static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()));
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

TEST(ImageCodec, ReadsTgaThroughTheDecoder) {
  // An uncompressed 2 x 1 true-colour TGA, rows bottom to top, BGRA.
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 1;
  tga[16] = 32;
  tga[17] = 8;
  tga += std::string("\x03\x02\x01\xFF\x30\x20\x10\x80", 8);
  Image out;
  std::string error;
  ASSERT_TRUE(DecodeImage(tga, out, error)) << error;
  EXPECT_EQ(out.At(0, 0), 0xFF010203u);
  EXPECT_EQ(out.At(1, 0), 0x80102030u);
}

}  // namespace
}  // namespace kwz::platform
