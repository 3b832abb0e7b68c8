// Compressed files: the length field, round trips, other zlib writers and damaged files.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "LibFixture.h"
#include "core/Compression.h"
#include "support/MemoryCeiling.h"

namespace kwz::test {
namespace {

// Repeats a 14-character text, with each block of 1000 bytes shifted up by 0, 1 or 2 in turn.
// Index 1000 falls on the space at 1000 % 14 = 6, shifted by one to '!'. The result compresses
// well without being one plain repeat.
std::string Sample(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>("kwazel engine "[i % 14] + (i / 1000) % 3);
  return s;
}

// Puts a length field before a bare stream. The length is not checked against the stream, so the
// damaged-file cases can pair a good stream with a wrong length.
std::string WithLength(int32_t length, const std::string& stream) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &length, 4);
  return out + stream;
}

// A bare zlib stream of data.
std::string ZlibStream(const std::string& data) { return zfile::Compress(data).substr(4); }

// The shell returns 0 only if the interpreter starts and the import works, so a missing python3
// and a missing module both count as no Python.
bool HavePython() { return std::system("python3 -c 'import zlib' >/dev/null 2>&1") == 0; }

using CompressionTest = LibFixture;

TEST_F(CompressionTest, FileStartsWithLittleEndianLengthAndALevel9ZlibHeader) {
  const std::string data = Sample(70000);
  WriteFile(dir / "in.bin", data);
  ASSERT_TRUE(lib->FileCompress((dir / "in.bin").string(), (dir / "out.kz").string()));
  const std::string file = ReadFile(dir / "out.kz");
  ASSERT_GT(file.size(), 6u);
  // 70000 is 0x00011170, stored lowest byte first. The explicit size 4 keeps the final zero byte,
  // which a plain C string would lose.
  EXPECT_EQ(file.substr(0, 4), std::string("\x70\x11\x01\x00", 4));  // 70000
  EXPECT_EQ(file.substr(4, 2), "\x78\xDA");  // deflate, 32K window, best compression
  EXPECT_LT(file.size(), data.size() / 10);

  // Quality is not used: level 9 every time.
  ASSERT_TRUE(lib->FileCompress((dir / "in.bin").string(), (dir / "q1.kz").string(), 1));
  // Equal bytes, header included, show that passing 1 did not lower the level.
  EXPECT_EQ(ReadFile(dir / "q1.kz"), file);

  ASSERT_TRUE(lib->FileUncompress((dir / "out.kz").string(), (dir / "back.bin").string()));
  EXPECT_EQ(ReadFile(dir / "back.bin"), data);
}

TEST_F(CompressionTest, RoundTripsSmallAndIncompressibleData) {
  // The fixed seed gives the same noise on each run. The top byte is taken because the low bits of
  // this kind of generator repeat after short periods.
  std::string noise(5000, '\0');
  uint32_t x = 12345;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  // Two bytes is the shortest source that is not treated as missing.
  for (const std::string& data : {std::string("ab"), noise}) {
    WriteFile(dir / "in.bin", data);
    ASSERT_TRUE(lib->FileCompress((dir / "in.bin").string(), (dir / "c.kz").string()));
    ASSERT_TRUE(lib->FileUncompress((dir / "c.kz").string(), (dir / "out.bin").string()));
    EXPECT_EQ(ReadFile(dir / "out.bin"), data);
  }
}

TEST_F(CompressionTest, OneByteSourceCountsAsMissing) {
  WriteFile(dir / "one.bin", "x");
  EXPECT_FALSE(lib->FileCompress((dir / "one.bin").string(), (dir / "c.kz").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "c.kz"));
  const auto lines = ReadLines(mediaFile("data.log"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(lines[1].ends_with("Error: (FileCompress)"));
  EXPECT_TRUE(lines[2].ends_with("Path=" + media()));
  EXPECT_TRUE(lines[3].ends_with("Filename=" + (dir / "one.bin").string()));
  EXPECT_TRUE(lines[4].ends_with("Source: kwz210"));
  EXPECT_TRUE(lines[5].ends_with("Number: 53"));
  EXPECT_TRUE(lines[6].ends_with("Description: File not found: " + (dir / "one.bin").string()));
}

// A destination that cannot be written: the compression fails with the write's error.
TEST_F(CompressionTest, UnwritableDestinationFailsWithTheWritesError) {
  WriteFile(dir / "in.bin", std::string(100000, 'q'));
  // The parent folders do not exist, and the failed call must not create them either.
  EXPECT_FALSE(lib->FileCompress((dir / "in.bin").string(), (dir / "no" / "such" / "c.kz").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  EXPECT_NE(ReadFile(mediaFile("data.log")).find("Number: 75"), std::string::npos);
}

// A write that fails part way through the stream (here at a file size limit) ends the
// zlib stream all the same: twenty such failures leave nothing allocated behind.
TEST_F(CompressionTest, AWriteFailingPartWayReleasesTheStream) {
  // Two MiB of noise hardly shrinks, so the output is sure to pass the 64 KiB file size limit set
  // below while the stream is still being written.
  std::string noise(2 << 20, '\0');
  uint32_t x = 12345;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  WriteFile(dir / "in.bin", noise);
  EXPECT_TRUE(RunsWithinMemory(size_t{1} << 30, [&] {
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write return an error that the library can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{64 << 10, 64 << 10};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return false;
    // The first failure warms up whatever the library keeps for good.
    bool failed = !lib->FileCompress((dir / "in.bin").string(), (dir / "out.kz").string());
    const size_t before = AllocatedBytes();
    // Stays true only while each call fails; after one unexpected success the remaining calls are
    // skipped and the test fails.
    for (int i = 0; i < 20; ++i) failed = failed && !lib->FileCompress((dir / "in.bin").string(), (dir / "out.kz").string());
    // A deflate state with zlib's default memory settings takes about 256 KiB, so twenty leaked
    // ones would be about 5 MiB. The 1 MiB allowance leaves room for small allocations but not for
    // that.
    return failed && AllocatedBytes() < before + (1 << 20);
  }));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.kz"));
}

TEST_F(CompressionTest, ReadsWhatPythonsZlibWritesAndPythonReadsOurs) {
  if (!HavePython()) GTEST_SKIP() << "python3 with zlib is not installed";
  const std::string data = Sample(30000);
  WriteFile(dir / "plain.bin", data);
  const std::string d = dir.path().string();
  // Builds the file by hand in Python: '<i' packs the length as a little-endian signed 32-bit
  // number, and the level 9 stream follows it.
  const std::string write = "python3 -c \"import struct,zlib; d=open('" + d + "/plain.bin','rb').read(); open('" + d +
                            "/py.kz','wb').write(struct.pack('<i',len(d))+zlib.compress(d,9))\"";
  ASSERT_EQ(std::system(write.c_str()), 0);
  ASSERT_TRUE(lib->FileUncompress(d + "/py.kz", d + "/from_py.bin"));
  EXPECT_EQ(ReadFile(dir / "from_py.bin"), data);

  ASSERT_TRUE(lib->FileCompress(d + "/plain.bin", d + "/ours.kz"));
  // The reverse direction: Python exits with 0 only if the length field equals the unpacked size
  // and the bytes equal the source file.
  const std::string read = "python3 -c \"import struct,zlib,sys; f=open('" + d +
                           "/ours.kz','rb').read(); n=struct.unpack('<i',f[:4])[0]; o=zlib.decompress(f[4:]); "
                           "sys.exit(0 if len(o)==n and o==open('" + d + "/plain.bin','rb').read() else 1)\"";
  EXPECT_EQ(std::system(read.c_str()), 0);
}

TEST_F(CompressionTest, DamagedFilesFailAndLeaveNoOutput) {
  const std::string data = Sample(20000);
  const std::string stream = ZlibStream(data);
  std::string flipped = stream;
  // XOR with a nonzero mask is sure to change the byte, whatever it was.
  flipped[stream.size() / 2] = static_cast<char>(flipped[stream.size() / 2] ^ 0x55);
  // The cases damage the length, the stream or both. "checksum cut" drops two of the four Adler-32
  // bytes that end a zlib stream, so all the data is there but cannot be verified. "length beyond
  // any ratio" claims 2147483647 bytes from 10, while deflate expands by roughly 1032 to 1 at
  // most.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"three bytes", std::string("\x05\x00\x00", 3)},
      {"stream cut", WithLength(20000, stream.substr(0, stream.size() / 2))},
      {"checksum cut", WithLength(20000, stream.substr(0, stream.size() - 2))},
      {"flipped byte", WithLength(20000, flipped)},
      {"length too small", WithLength(19999, stream)},
      {"length too large", WithLength(20001, stream)},
      {"length negative", WithLength(-1, stream)},
      {"length beyond any ratio", WithLength(0x7FFFFFFF, stream.substr(0, 10))},
      {"not zlib at all", WithLength(100, std::string(50, 'z'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "bad.kz", c.file);
    EXPECT_FALSE(lib->FileUncompress((dir / "bad.kz").string(), (dir / "out.bin").string()));
    // The output name is shared by the cases, so a file left by one would also fail those after
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
  }
  // The log is read once after all the cases, so this shows that both texts were written at some
  // point, not that each case wrote them.
  const std::string text = log();
  EXPECT_NE(text.find("Error: (private_zlib_uncompressfile)"), std::string::npos);
  EXPECT_NE(text.find("Error during file decompression."), std::string::npos);
}

TEST_F(CompressionTest, TrailingBytesAfterTheStreamAreIgnored) {
  const std::string data = Sample(1000);
  EXPECT_EQ(zfile::Uncompress(WithLength(1000, ZlibStream(data) + "trailer")), data);
  // Empty data still makes a real stream with header and checksum, so a length of 0 is valid and
  // gives an empty result, not an error.
  EXPECT_EQ(zfile::Uncompress(WithLength(0, ZlibStream(""))), "");
}

}  // namespace
}  // namespace kwz::test
