// The MPEG audio frame count on frames made byte by byte: tags front and back (holding
// frames of their own that must not count), a truncated end, garbage and a lone sync word
// in the middle, a reader that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/MpegAudioFrames.h"
#include "support/AudioFixtures.h"

namespace kwz::platform {
namespace {

// MPEG-1 Layer III at 44.1 kHz: 1,152 samples a frame.
constexpr double FrameSeconds = 1152.0 / 44100;

// A frame of the bit rate index (9: 128 kbit/s, 417 bytes; 5: 64 kbit/s, 208 bytes),
// its body zeros.
std::string Frame(int bitRateIndex = 9) {
  const int bitRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  std::string f(144 * bitRates[bitRateIndex] * 1000 / 44100, '\0');
  f[0] = '\xFF';
  f[1] = '\xFB';
  f[2] = static_cast<char>(bitRateIndex << 4);
  f[3] = '\x40';  // joint stereo
  return f;
}

std::string Frames(int count, int bitRateIndex = 9) {
  std::string out;
  for (int i = 0; i < count; ++i) out += Frame(bitRateIndex);
  return out;
}

// Bytes that hold no header, whatever their alignment (every 0xFF is followed by a byte
// below 0xE0).
std::string Garbage(size_t size) {
  std::string out(size, '\0');
  uint32_t seed = 7;
  for (char& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>((seed >> 16) & 0x7F);
  }
  return out;
}

std::string Id3v2(const std::string& body) {
  std::string tag = "ID3\x04";
  tag += std::string(2, '\0');
  const auto size = static_cast<uint32_t>(body.size());
  for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<char>((size >> shift) & 0x7F));
  return tag + body;
}

std::string Id3v1() { return "TAG" + std::string(125, '\xFF'); }

std::string Ape(const std::string& items) {
  std::string footer = "APETAGEX";
  test::PutLe(footer, 2000, 4);
  test::PutLe(footer, static_cast<uint32_t>(items.size() + 32), 4);
  test::PutLe(footer, 1, 4);
  test::PutLe(footer, 0, 4);
  footer += std::string(8, '\0');
  return items + footer;
}

std::optional<MpegAudioFrames> Count(const std::string& bytes) {
  const ByteReader read = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(bytes.size()) - offset, 0, count);
    std::memcpy(into, bytes.data() + offset, static_cast<size_t>(n));
    return n;
  };
  return CountMpegAudioFrames(read, static_cast<int64_t>(bytes.size()));
}

TEST(MpegAudioFramesTest, CountsTheFramesThatPlay) {
  std::string lone = Garbage(300);
  lone.replace(100, 4, Frame().substr(0, 4));  // a header with no frame after it
  std::string info = Frame();
  info.replace(4 + 32, 4, "Xing");  // an encoder's header in the first frame
  struct Case {
    const char* what;
    std::string bytes;
    int64_t frames;
  };
  const Case cases[] = {
      {"plain frames", Frames(100), 100},
      {"tags holding frames front and back", Id3v2(Frames(30)) + Frames(100) + Ape(Frames(20)) + Id3v1(), 100},
      {"two ID3v2 tags and an APE tag after the ID3v1", Id3v2("x") + Id3v2(Frames(3)) + Frames(100) + Id3v1() +
                                                            Ape(Frames(2)), 100},
      {"a truncated last frame", Frames(100) + Frame().substr(0, 200), 100},
      {"a frame cut by the end of a tag-less file", Frames(100).substr(0, 100 * 417 - 1), 99},
      {"garbage in the middle", Frames(50) + Garbage(1000) + Frames(50), 100},
      {"a lone header in garbage", Frames(50) + lone + Frames(50), 100},
      {"garbage before the first frame and after the last", Garbage(777) + Frames(100) + Garbage(555), 100},
      {"an Xing frame first", info + Frames(100), 100},
      {"an APE tag claiming more than the file", Frames(100) + "APETAGEX" + std::string(4, '\0') +
                                                     std::string("\xFF\xFF\xFF\x7F", 4) + std::string(16, '\0'),
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = Count(c.bytes);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->frames, c.frames);
    EXPECT_NEAR(found->seconds, c.frames * FrameSeconds, 1e-9);
    EXPECT_FALSE(found->bitRateVaries);
  }
}

TEST(MpegAudioFramesTest, SeesAVaryingBitRate) {
  const auto found = Count(Frames(10, 9) + Frames(10, 5) + Frames(10, 14));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->frames, 30);
  EXPECT_TRUE(found->bitRateVaries);
}

TEST(MpegAudioFramesTest, FindsNothingWhereNoFramesAre) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string reserved = Frames(10);
  for (size_t at = 0; at < reserved.size(); at += 417) reserved[at + 2] = '\xF0';  // bit rate index 15
  const Case cases[] = {{"nothing", ""},
                        {"garbage", Garbage(100000)},
                        {"all ones", std::string(5000, '\xFF')},
                        {"a tag alone", Id3v2(Garbage(100)) + Id3v1()},
                        {"an ID3v2 tag claiming more than the file", Id3v2(Frames(2)).substr(0, 500)},
                        {"headers of a reserved bit rate", reserved}};
  for (const Case& c : cases) EXPECT_FALSE(Count(c.bytes)) << c.what;
}

// A file that ends in a megabyte of APE footers, each claiming only itself, is walked
// back a footer at a time: each step must not read the file again.
TEST(MpegAudioFramesTest, TheTagsAtTheBackAreReadOnce) {
  std::string footers;
  for (int i = 0; i < 32768; ++i) footers += Ape("");
  const std::string bytes = Frames(400) + footers;
  int64_t asked = 0;
  const ByteReader counting = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    asked += count;
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(bytes.size()) - offset, 0, count);
    std::memcpy(into, bytes.data() + offset, static_cast<size_t>(n));
    return n;
  };
  const std::optional<MpegAudioFrames> found = CountMpegAudioFrames(counting, static_cast<int64_t>(bytes.size()));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->frames, 400);
  EXPECT_LE(asked, 3 * static_cast<int64_t>(bytes.size())) << "bytes asked for, of a file of " << bytes.size();
}

TEST(MpegAudioFramesTest, AReaderThatFailsFindsNothing) {
  const std::string bytes = Frames(400);
  const ByteReader failing = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    if (offset > 100000) return -1;
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(bytes.size()) - offset);
    std::memcpy(into, bytes.data() + offset, static_cast<size_t>(n));
    return n;
  };
  EXPECT_FALSE(CountMpegAudioFrames(failing, static_cast<int64_t>(bytes.size())));
  EXPECT_FALSE(CountMpegAudioFrames(failing, -5)) << "a size no file has";
}

}  // namespace
}  // namespace kwz::platform
