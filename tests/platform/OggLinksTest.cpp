// The walk over an Ogg file's pages counts each part as FFmpeg's reader and decoder play
// it, whatever its pages claim, and reads each byte of the file once, however its packets
// lie on its pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/OggLinks.h"
#include "support/EncodeMedia.h"
#include "support/HandMadeOgg.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

struct CountedWalk {
  OggLayout layout;
  int64_t read = 0;  // bytes the walk read
};

CountedWalk WalkCounting(const std::string& bytes) {
  CountedWalk walk;
  const ByteReader read = [&](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    walk.read += count;
    std::memcpy(into, bytes.data() + offset, static_cast<size_t>(count));
    return count;
  };
  walk.layout = WalkOggPages(read, static_cast<int64_t>(bytes.size()));
  return walk;
}

// The byte offsets of an Ogg file's pages, in order.
std::vector<size_t> PageOffsets(const std::string& ogg) {
  std::vector<size_t> pages;
  for (const test::hand_made::OggPage& page : test::hand_made::OggPages(ogg)) pages.push_back(page.at);
  return pages;
}

class OggLinks : public testing::Test {
 protected:
  // An Opus tune encoded on its own (a serial number of its own): below a second it is one
  // page of sound.
  std::string Opus(double seconds, double hz) {
    const std::string path = (dir_ / "part.ogg").string();
    EXPECT_TRUE(test::EncodeTune(path, "libopus", "ogg", 48000, seconds, hz));
    return test::ReadFile(path);
  }
  std::string Vorbis(double seconds, double hz) {
    const std::string path = (dir_ / "part.ogg").string();
    EXPECT_TRUE(test::EncodeTune(path, "libvorbis", "ogg", 44100, seconds, hz));
    return test::ReadFile(path);
  }
  // The page `fromEnd` pages before the end (1: the last) with its granule position set.
  static std::string WithGranule(std::string ogg, int64_t granule, size_t fromEnd = 1) {
    const std::vector<size_t> pages = PageOffsets(ogg);
    test::SetOggGranule(ogg, pages[pages.size() - fromEnd], granule);
    return ogg;
  }
  static int64_t LastGranule(const std::string& ogg) {
    int64_t granule = 0;
    std::memcpy(&granule, ogg.data() + PageOffsets(ogg).back() + 6, 8);  // little-endian, as this machine is
    return granule;
  }

  test::TempDir dir_;
};

// Every case against what FFmpeg's own decode of the file from its start gives: one Opus
// tune, or a chain of them (all at 48 kHz), at times with a page made to claim otherwise.
TEST_F(OggLinks, EachPartCountsWhatADecodeOfTheFileGives) {
  const std::string second = Opus(1.0, 550);
  const std::string short1 = Opus(0.3, 440);
  const std::string two = Opus(2.0, 660);
  const std::vector<size_t> twoPages = PageOffsets(two);
  std::string damaged = two;
  damaged[twoPages[2] + 200] ^= 0x55;  // the first page of sound no longer matches its checksum
  const std::string gap = two.substr(0, twoPages[3]) + std::string(65307, 'x') + two.substr(twoPages[3]);
  const std::string nearGap = two.substr(0, twoPages[3]) + std::string(65306, 'x') + two.substr(twoPages[3]);
  std::vector<std::string> packets(5, test::OpusPacket20Ms(40));
  packets.push_back("");
  packets.insert(packets.end(), 5, test::OpusPacket20Ms(40));
  const std::string empty = test::OpusHeaderPages(5, 312) + test::OggPageOf(5, 2, test::OggEnds, 10560, packets);
  struct Case {
    const char* what;
    std::string file;
    size_t parts;
  };
  const Case cases[] = {
      {"a last part of one page", Opus(1.0, 440) + short1, 2},
      {"parts of one page only", short1 + Opus(0.3, 550) + Opus(0.3, 660), 3},
      {"a part of another codec, where the reader stops", Opus(1.0, 440) + Vorbis(1.0, 550) + second, 1},
      {"a last page claiming a second more than its packets hold",
       WithGranule(Opus(1.0, 440), LastGranule(second) + 48000) + second, 2},
      {"a page of one part claiming a tenth less", WithGranule(short1, LastGranule(short1) - 4800) + second, 2},
      {"a last page claiming 2^62, the most the reader takes", Opus(1.0, 440) + WithGranule(second, int64_t{1} << 62),
       2},
      {"last pages claiming past 2^62, where the stream ends",
       WithGranule(Opus(1.0, 440), 0x6000000000000000) + WithGranule(second, 0x6000000000000000), 1},
      {"a page of packets whose granule position says none end on it", WithGranule(two, -1, 2), 1},
      {"a damaged page, which the reader passes over", damaged, 1},
      {"65,306 bytes between two pages, which the reader searches through", nearGap, 1},
      {"65,307 bytes between two pages, where the reader gives up", gap, 1},
      {"an empty packet, where the stream ends", empty, 1},
      {"a second part of the same serial number, read as more of the first", short1 + short1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(dir_ / "tune.ogg", c.file);
    const test::DecodedAudio decoded = test::DecodeWhole((dir_ / "tune.ogg").string());
    ASSERT_EQ(decoded.rate, 48000);
    const OggLayout layout = WalkCounting(c.file).layout;
    EXPECT_EQ(layout.parts.size(), c.parts);
    int64_t samples = 0;
    for (const OggPart& part : layout.parts) samples += part.samples;
    EXPECT_EQ(samples, static_cast<int64_t>(decoded.samples.size()) / decoded.channels);
  }
}

// Each part of a chain is the bytes from its first page to the end of its last, and where
// those bytes alone are a file FFmpeg positions exactly, the part has the seek limit that
// file has; a part a page of which ends no packet, or in which the reader's stream stops,
// has none.
TEST_F(OggLinks, EachPartEndsAtItsLastPageAndIsPositionedAsItsBytesAlone) {
  const std::string two = Opus(2.0, 660);
  const std::vector<size_t> twoPages = PageOffsets(two);
  // An Opus part whose first packet of sound begins on a page and ends on the next.
  const std::string packet = test::OpusPacket20Ms(510);
  std::string begun = test::OggPageOf(9, 2, 0, -1, {packet.substr(0, 255)});
  begun[26] = 1;  // the lacing value 0 that ended the packet is taken out: it goes on
  begun.erase(28, 1);
  test::SetOggGranule(begun, 0, -1);  // and the checksum mended
  const std::vector<std::string> more(5, test::OpusPacket20Ms(40));
  const std::string split = test::OpusHeaderPages(9) + begun +
                            test::OggPageOf(9, 3, 0x01, 960, {packet.substr(255)}) +
                            test::OggPageOf(9, 4, test::OggEnds, 6 * 960, more);
  struct Case {
    const char* what;
    std::vector<std::string> parts;  // each part's pages, joined
    std::string after;               // bytes after the last part's last page
    std::vector<bool> positioned;    // whether each part has a seek limit
  };
  const Case cases[] = {
      {"parts of several pages and of one", {Opus(2.0, 440), Opus(0.3, 550), two}, "", {true, true, true}},
      {"a part a page of which ends no packet", {split, two}, "", {false, true}},
      {"a part after which the reader gives up its search",
       {Opus(1.0, 440), two.substr(0, twoPages[3])},
       std::string(65307, 'x') + two.substr(twoPages[3]),
       {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file;
    for (const std::string& part : c.parts) file += part;
    const OggLayout layout = WalkCounting(file + c.after).layout;
    ASSERT_EQ(layout.parts.size(), c.parts.size());
    int64_t offset = 0;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      SCOPED_TRACE(i);
      const OggPart& part = layout.parts[i];
      EXPECT_EQ(part.offset, offset);
      offset += static_cast<int64_t>(c.parts[i].size());
      EXPECT_EQ(part.end, offset);
      const OggLayout alone = WalkCounting(c.parts[i]).layout;
      ASSERT_EQ(alone.parts.size(), 1u);
      EXPECT_EQ(part.samples, alone.parts[0].samples);
      if (c.positioned[i]) {
        ASSERT_TRUE(part.seekLimit);
        EXPECT_EQ(part.seekLimit, alone.seekLimit);
      } else {
        EXPECT_FALSE(part.seekLimit);
      }
    }
  }
}

// Packets far from their lacing values, runs of pages at granule position 0 and many parts
// of one page: each byte is read once (the window of 64 kB the walk reads through, read
// again at most where it moves).
TEST_F(OggLinks, TheWalkReadsEachByteOnce) {
  // Pages of 255 packets of 254 bytes, each after a page at granule position 0; a chain of
  // two such streams.
  const auto pagesAtZero = [](uint32_t serial, int pairs) {
    std::string file = test::OpusHeaderPages(serial);
    const std::vector<std::string> packets(255, test::OpusPacket20Ms(254));
    uint32_t sequence = 2;
    for (int i = 0; i < pairs; ++i) {
      file += test::OggPageOf(serial, sequence++, 0, 0, {test::OpusPacket20Ms(1)});
      file += test::OggPageOf(serial, sequence++, i + 1 == pairs ? test::OggEnds : 0, 255 * 960, packets);
    }
    return file;
  };
  // Parts of one page: a packet of 33 kB and 125 of one byte, the large one first or last.
  const auto partsOfOnePage = [](int parts, bool largeFirst) {
    std::string file;
    for (int p = 0; p < parts; ++p) {
      const auto serial = static_cast<uint32_t>(100 + p);
      std::vector<std::string> packets(125, test::OpusPacket20Ms(1));
      packets.insert(largeFirst ? packets.begin() : packets.end(), test::OpusPacket20Ms(33000));
      file += test::OpusHeaderPages(serial) + test::OggPageOf(serial, 2, test::OggEnds, 126 * 960, packets);
    }
    return file;
  };
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"pages of packets after pages at granule position 0", pagesAtZero(7, 2) + pagesAtZero(8, 1)},
      {"parts of one page, the large packet first", partsOfOnePage(30, true)},
      {"parts of one page, the large packet last", partsOfOnePage(30, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CountedWalk walk = WalkCounting(c.file);
    EXPECT_FALSE(walk.layout.parts.empty());
    EXPECT_LE(walk.read, static_cast<int64_t>(c.file.size()) + (int64_t{1} << 16)) << "of " << c.file.size();
  }
}

}  // namespace
}  // namespace kwz::platform
