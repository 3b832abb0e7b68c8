// Image files whose headers claim more than their bytes can hold, and real large files
// that must still load: what a texture load reads before it allocates for the pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include <kwz210/Error.h>
#include <kwz210/Texture.h>
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/TextureFixture.h"
#include "platform/ImageCodec.h"
#include "support/HandMadePng.h"
#include "support/MemoryCeiling.h"
#include "support/PeakResident.h"
#include "support/TestSupport.h"

#ifdef KWZ_TEST_ASAN
// The sanitizer runtime's allocator interface (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace kwz::test {
namespace {

constexpr int kHuge = 16384;

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
void PutBe16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v & 0xFF));
}

std::string TgaHeader(uint8_t type, int w, int h, uint8_t bits) {
  std::string s(18, '\0');
  s[2] = static_cast<char>(type);
  s[12] = static_cast<char>(w & 0xFF);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 0xFF);
  s[15] = static_cast<char>(h >> 8);
  s[16] = static_cast<char>(bits);
  s[17] = 0x28;  // alpha bits, top row first
  return s;
}

// A run-length TGA of w x h whose every packet is a run of 128 pixels: the most a byte
// of this format can say.
std::string RleTga(int w, int h, int packets) {
  std::string s = TgaHeader(10, w, h, 32);
  for (int i = 0; i < packets; ++i) s += std::string("\xFF\x60\x40\x20\xFF", 5);
  return s;
}

// An 8-bit BMP run-length coded in runs of 255 pixels, with a grey palette; its first
// `rows` rows are coded, each ended by its end-of-line code.
std::string Rle8Bmp(int w, int h, int rows) {
  std::string s = "BM";
  PutLe(s, 0, 4);
  PutLe(s, 0, 4);
  PutLe(s, 14 + 40 + 1024, 4);
  PutLe(s, 40, 4);
  PutLe(s, static_cast<uint32_t>(w), 4);
  PutLe(s, static_cast<uint32_t>(h), 4);
  PutLe(s, 1, 2);
  PutLe(s, 8, 2);
  PutLe(s, 1, 4);  // RLE8
  for (int i = 0; i < 6; ++i) PutLe(s, 0, 4);
  for (uint32_t i = 0; i < 256; ++i) PutLe(s, i * 0x010101u, 4);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < w; x += 255) {
      s.push_back(static_cast<char>(std::min(255, w - x)));
      s.push_back('\x07');
    }
    s += std::string("\x00\x00", 2);
  }
  s += std::string("\x00\x01", 2);  // end of picture
  return s;
}

// A real JPEG (Huffman-coded, its scan holding data) whose frame header is made to claim
// w x h, padded to at least `bytes`.
std::string ClaimingJpeg(int w, int h, size_t bytes) {
  std::string s = platform::EncodeJpeg(platform::Image(16, 16, 0xFF336699));
  const size_t frame = s.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  s[frame + 5] = static_cast<char>(h >> 8);
  s[frame + 6] = static_cast<char>(h & 0xFF);
  s[frame + 7] = static_cast<char>(w >> 8);
  s[frame + 8] = static_cast<char>(w & 0xFF);
  s.resize(std::max(s.size(), bytes), '\0');
  return s;
}

// A JPEG marker segment: the marker, the length of what follows, the body.
std::string JpegSegment(uint8_t marker, const std::string& body) {
  std::string s{'\xFF', static_cast<char>(marker)};
  PutBe16(s, static_cast<uint16_t>(body.size() + 2));
  return s + body;
}

// The head of an arithmetic-coded JPEG of w x h, one component: the start of the image, a
// quantisation table and the frame header (`frame` is C9 for sequential, CA for
// progressive). Arithmetic coding needs no Huffman tables.
std::string ArithmeticJpegHead(int w, int h, uint8_t frame) {
  std::string table(1, '\0');
  table += std::string(64, '\x01');
  std::string header(1, '\x08');
  PutBe16(header, static_cast<uint16_t>(h));
  PutBe16(header, static_cast<uint16_t>(w));
  header += {'\x01', '\x01', '\x11', '\x00'};
  return "\xFF\xD8" + JpegSegment(0xDB, table) + JpegSegment(frame, header);
}

// The header of a scan of that component over coefficients `first` to `last`.
std::string JpegScan(uint8_t first, uint8_t last) {
  return JpegSegment(0xDA, {'\x01', '\x01', '\x00', static_cast<char>(first), static_cast<char>(last), '\x00'});
}

const std::string kJpegEnd = "\xFF\xD9";

// A greyscale arithmetic-coded JPEG of w x h as libjpeg writes it (JFIF header, the
// default conditioning in a DAC segment), but for its quantisation table, whose scan
// holds no byte: what libjpeg writes for a flat mid-grey picture of one block.
std::string EmptyScanJpeg(int w, int h) {
  const std::string jfif("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  const std::string conditioning("\x00\x10\x10\x05", 4);
  return "\xFF\xD8" + JpegSegment(0xE0, jfif) + ArithmeticJpegHead(w, h, 0xC9).substr(2) +
         JpegSegment(0xCC, conditioning) + JpegScan(0, 63) + kJpegEnd;
}

// A real JPEG made to claim w x h whose scan is emptied, with a comment of `comment`
// bytes before it to carry the file past the bound on its bytes.
std::string EmptiedJpeg(int w, int h, size_t comment) {
  const std::string s = ClaimingJpeg(w, h, 0);
  const size_t scan = s.find("\xFF\xDA");
  EXPECT_NE(scan, std::string::npos);
  const size_t scanHeader = 2 + (static_cast<uint8_t>(s[scan + 2]) << 8 | static_cast<uint8_t>(s[scan + 3]));
  return s.substr(0, scan) + JpegSegment(0xFE, std::string(comment, 'c')) + s.substr(scan, scanHeader) + kJpegEnd;
}

// A file whose sides, little-endian at `offsets`, are set to `side`.
std::string WithSides(std::string file, std::initializer_list<size_t> offsets, int side) {
  for (const size_t at : offsets) {
    file[at] = static_cast<char>(side & 0xFF);
    file[at + 1] = static_cast<char>(side >> 8);
  }
  return file;
}

std::string Padded(std::string s, size_t bytes) {
  s.resize(bytes, 'x');
  return s;
}

std::string Deflated(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

struct Case {
  const char* what;
  std::string file;
};

// Loads each file as a texture's image in a child process: it must fail with an invalid
// procedure call whose description holds `cause`, and the load may not take 64 MB.
void ExpectRefusedBeforeAllocating(const std::vector<Case>& cases, const std::string& cause) {
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "claim.img").string();
    WriteFile(path, c.file);
    const PeakRun run = RunMeasuringPeak(int64_t{64} << 20, [&] {
      try {
        detail::ReadImageFile(path, 0);
      } catch (const Error& e) {
        return e.Number() == err::InvalidProcedureCall && e.Description().find(cause) != std::string::npos;
      }
      return false;
    });
    EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes";
  }
}

// Small files claiming 16384 x 16384 fail with an invalid procedure call that names the
// claim, and the load holds no more memory than a small picture needs: the check comes
// before any decoder allocates for the pixels.
TEST(ImageClaims, SmallFilesClaimingHugePicturesFailBeforeAllocating) {
  const std::string bmp = WithSides(platform::EncodeBmp(platform::Image(4, 4)), {18, 22}, kHuge);
  const std::vector<Case> cases = {
      {"plain TGA", Padded(TgaHeader(2, kHuge, kHuge, 32), 40000)},
      {"run-length TGA", RleTga(kHuge, kHuge, 8000)},
      {"JPEG", ClaimingJpeg(kHuge, kHuge, 40000)},
      {"plain BMP", Padded(bmp, 40000)},
      {"RLE8 BMP", Rle8Bmp(kHuge, kHuge, 300)},
      {"RGBA PNG", Png(kHuge, kHuge, 8, 6, std::string(40000, 'x'))},
      // Valid to the last byte: only the limit on pixels refuses it.
      {"1-bit PNG, deflated to the utmost", BlackBitPng(kHuge, kHuge)},
  };
  for (const Case& c : cases) ASSERT_LT(c.file.size(), 41000u) << c.what;
  ExpectRefusedBeforeAllocating(cases, "claims 16384x16384");
}

// Below the limit on pixels each format's bound on the bytes a picture takes refuses a
// file alone: 4096 x 4096 claimed by a few hundred bytes (a 64 MiB picture as ARGB).
TEST(ImageClaims, SmallFilesClaimingPicturesBelowTheLimitFailOnTheirBytes) {
  constexpr int kSide = 4096;
  const std::string bmp = WithSides(platform::EncodeBmp(platform::Image(4, 4)), {18, 22}, kSide);
  const std::string dds = WithSides(platform::EncodeDds(platform::Image(4, 4)), {12, 16}, kSide);
  const std::vector<Case> cases = {
      {"plain TGA", Padded(TgaHeader(2, kSide, kSide, 32), 400)},
      {"run-length TGA", RleTga(kSide, kSide, 60)},
      {"JPEG, Huffman-coded", ClaimingJpeg(kSide, kSide, 700)},
      {"plain BMP", Padded(bmp, 400)},
      {"RLE8 BMP", Rle8Bmp(kSide, kSide, 1)},
      // Its data a valid zlib stream of the first rows.
      {"RGBA PNG", Png(kSide, kSide, 8, 6, Deflated(std::string(8 * (1 + kSide * 4), '\0')))},
      {"DDS", Padded(dds, 400)},
      {"binary PPM", Padded("P6 4096 4096 255\n", 400)},
  };
  for (const Case& c : cases) ASSERT_LT(c.file.size(), 1200u) << c.what;
  ExpectRefusedBeforeAllocating(cases, "claims 4096x4096 but its");
}

// A JPEG whose scans hold no byte of entropy-coded data is refused: the decoder would
// fill the whole picture it claims with grey. Arithmetic coding may code a picture that
// large in a few bytes, so a file with any such byte is still read.
TEST(ImageClaims, JpegsWithoutCodedDataFailBeforeAllocating) {
  constexpr int kCap = 8192;
  const std::string head = ArithmeticJpegHead(kCap, kCap, 0xC9);
  const std::string progressive = ArithmeticJpegHead(kCap, kCap, 0xCA);
  ASSERT_EQ(head.size() + JpegScan(0, 63).size() + kJpegEnd.size(), 96u);
  const std::vector<Case> cases = {
      {"arithmetic-coded, its scan followed by the end of the image", head + JpegScan(0, 63) + kJpegEnd},
      {"arithmetic-coded, the file ending with its scan's header", head + JpegScan(0, 63)},
      {"arithmetic-coded, its scan holding restart markers and fill bytes only",
       head + JpegScan(0, 63) + "\xFF\xD0\xFF\xFF\xD1" + kJpegEnd},
      {"progressive, neither of two scans holding a byte",
       progressive + JpegScan(0, 0) + JpegSegment(0xFE, "note") + JpegScan(1, 63) + kJpegEnd},
      // The bound on a Huffman-coded file's bytes counts the whole file.
      {"Huffman-coded, carried past the bound on its bytes by a comment", EmptiedJpeg(4096, 4096, 50000)},
  };
  ExpectRefusedBeforeAllocating(cases, "no entropy-coded data");

  const std::string data("\x5A\x00\xFF\x00\x17", 5);  // a stuffed FF among them
  const Case accepted[] = {
      {"a few bytes of data", ArithmeticJpegHead(1024, 1024, 0xC9) + JpegScan(0, 63) + data + kJpegEnd},
      {"a stuffed FF, then the end of the file",
       ArithmeticJpegHead(1024, 1024, 0xC9) + JpegScan(0, 63) + std::string("\xFF\x00", 2)},
      {"progressive, its first scan empty, its second holding data",
       ArithmeticJpegHead(1024, 1024, 0xCA) + JpegScan(0, 0) + JpegScan(1, 63) + data + kJpegEnd},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.what);
    platform::Image image;
    std::string error;
    EXPECT_TRUE(platform::DecodeImage(c.file, image, error)) << error;
    EXPECT_EQ(image.Width(), 1024);
    EXPECT_EQ(image.Height(), 1024);
  }
}

// An arithmetic-coded scan may code a small picture in no byte at all: libjpeg writes
// none for a flat mid-grey greyscale picture of one block. Such a file loads as the
// picture it is; a scan without data that would stand for more blocks than one MCU may
// hold (10) is refused, however the file is framed.
TEST(ImageClaims, TinyArithmeticJpegsWithoutCodedDataLoad) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{1, 8}, Size{8, 1}, Size{8, 8}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const std::string file = EmptyScanJpeg(size.w, size.h);
    ASSERT_EQ(file.size(), 122u);
    platform::Image image;
    std::string error;
    ASSERT_TRUE(platform::DecodeImage(file, image, error)) << error;
    EXPECT_EQ(image.Width(), size.w);
    EXPECT_EQ(image.Height(), size.h);
    for (const uint32_t p : image.Pixels()) ASSERT_EQ(p, 0xFF808080u);
  }
  // The rule's edge: 10 blocks in all load (what they show is the decoder's reading of no
  // data), 11 are refused.
  platform::Image image;
  std::string error;
  EXPECT_TRUE(platform::DecodeImage(EmptyScanJpeg(80, 8), image, error)) << error;
  EXPECT_EQ(image.Width(), 80);
  ExpectRefusedBeforeAllocating({{"11 blocks", EmptyScanJpeg(88, 8)},
                                 {"8192 x 8192, framed as libjpeg frames it", EmptyScanJpeg(8192, 8192)}},
                                "no entropy-coded data");
}

// The same checks let through real files that pack their pixels as tightly as their
// formats allow.
TEST(ImageClaims, LargeRealFilesStillLoad) {
  constexpr int kSide = 4096;
  const platform::Image flat(kSide, kSide, 0xFF336699);
  const Case cases[] = {
      {"RGBA PNG", platform::EncodePng(flat)},
      {"1-bit PNG, deflated to the utmost", BlackBitPng(kSide, kSide)},
      {"JPEG", platform::EncodeJpeg(flat)},
      {"run-length TGA", RleTga(kSide, kSide, kSide * kSide / 128)},
      {"RLE8 BMP", Rle8Bmp(kSide, kSide, kSide)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "large.img").string();
    WriteFile(path, c.file);
    platform::Image image;
    ASSERT_NO_THROW(image = detail::ReadImageFile(path, 0));
    EXPECT_EQ(image.Width(), kSide);
    EXPECT_EQ(image.Height(), kSide);
  }
}

// The most bytes held allocated at once since Start, in a sanitized build, where the
// resident size says less: AddressSanitizer keeps freed blocks resident in its quarantine.
// Its allocator's hooks count every block, SDL's and libjpeg's too. Elsewhere it counts
// nothing.
class AllocatedPeak {
 public:
  static void Start() {
#ifdef KWZ_TEST_ASAN
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
#endif
  }
  static int64_t Bytes() { return peak_; }

 private:
#ifdef KWZ_TEST_ASAN
  static void OnAllocate(const volatile void*, size_t bytes) {
    const int64_t held = held_ += static_cast<int64_t>(bytes);
    for (int64_t was = peak_; held > was && !peak_.compare_exchange_weak(was, held);) {
    }
  }
  static void OnFree(const volatile void* block) {
    held_ -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
  }
#endif
  static inline std::atomic<int64_t> held_{0}, peak_{0};
};

// A picture at the limit on pixels loaded as a texture is held at most twice at once: as
// the slot's pixels and as the texture made from them. The decoder's own surface and any
// conversion of it are let go as soon as the next copy exists. The file is the 101-byte
// arithmetic-coded JPEG of 8192 x 8192 among the fuzz seeds.
class ImageAtTheCap : public TextureFixture {};

TEST_F(ImageAtTheCap, ATextureLoadHoldsThePictureTwiceAtMost) {
  constexpr int kCap = 8192;
  const std::string file =
      ArithmeticJpegHead(kCap, kCap, 0xC9) + JpegScan(0, 63) + std::string("\xFF\xD0\xFF\xFF\xD1\x60\xD9", 7);
  ASSERT_EQ(file.size(), 101u);
  WriteFile(dir / "cap.jpg", file);
  constexpr int64_t kPicture = int64_t{kCap} * kCap * 4;
  constexpr int64_t kLimit = 2 * kPicture + (int64_t{32} << 20);
#ifdef KWZ_TEST_ASAN
  // The resident size only stops a runaway here; the allocator's count is held to the limit.
  constexpr int64_t kResidentLimit = 4 * kPicture;
#else
  constexpr int64_t kResidentLimit = kLimit;
#endif
  const PeakRun run = RunMeasuringPeak(kResidentLimit, [] {
    AllocatedPeak::Start();
    const auto texture = detail::MakeService<Texture>();
    if (!texture->Load(1, "cap.jpg", 0)) return false;
    const platform::Image& pixels = *State().TextureSlots[1].pixels;
    return pixels.Width() == kCap && pixels.Height() == kCap && AllocatedPeak::Bytes() <= kLimit;
  });
  EXPECT_TRUE(run.ok) << "peak growth " << run.growth << " bytes, limit " << kLimit;
}

}  // namespace
}  // namespace kwz::test
