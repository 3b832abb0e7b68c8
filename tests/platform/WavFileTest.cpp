// The WAV reader: every supported shape loads exactly; truncated, oversized and hostile
// files are refused with a reason and never read out of bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/WavFile.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

using test::MakeWav;

TEST(WavFile, ReadsEveryPcmShapeExactly) {
  struct Case {
    int channels, bits, rate;
  };
  // Six samples divide evenly into one or two channels, so the expected counts are whole: 6 frames
  // mono or 3 stereo, and 6 bytes at 8 bits or 12 at 16.
  for (const Case c : {Case{1, 8, 11025}, Case{2, 8, 22050}, Case{1, 16, 44100}, Case{2, 16, 8000}}) {
    const std::vector<float> samples = {0.5f, -0.5f, 0.25f, -1.0f, 0.0f, 1.0f};
    PcmSound pcm;
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav(c.channels, c.bits, c.rate, samples), pcm, error)) << error;
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.bitsPerSample, c.bits);
    EXPECT_EQ(pcm.sampleRate, c.rate);
    EXPECT_EQ(pcm.blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(pcm.frames, 6 / c.channels);
    EXPECT_EQ(pcm.Bytes(), 6 * c.bits / 8);
    ASSERT_EQ(pcm.samples.size(), samples.size());
    // MakeWav rounds to steps of 1/127 or 1/32767, and the tolerance is just over one step. In 8
    // bits 1.0 is stored as 255, which read back over 128 gives 0.992, still within 1/120.
    const float tolerance = c.bits == 8 ? 1.0f / 120 : 1.0f / 30000;
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(pcm.samples[i], samples[i], tolerance) << i;
  }
}

TEST(WavFile, SkipsOtherChunksWithTheirPadding) {
  std::string wav = MakeWav(1, 16, 22050, {0.5f, -0.5f});
  // An odd-sized chunk (padded to even) between the format and the data.
  const std::string list = std::string("LIST") + std::string("\x03\x00\x00\x00", 4) + "abc" + '\0';
  // Offset 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header, 16 of
  // body. The RIFF size is not raised for the 12 bytes added, so the reader has to take a file
  // longer than that size.
  wav.insert(36, list);
  PcmSound pcm;
  std::string error;
  ASSERT_TRUE(ParseWav(wav, pcm, error)) << error;
  EXPECT_EQ(pcm.frames, 2);
  EXPECT_NEAR(pcm.samples[1], -0.5f, 1e-4);
}

TEST(WavFile, ReadsExtensibleFormatWithPcmSubformat) {
  std::string wav = MakeWav(2, 16, 44100, {0.5f, -0.5f});
  std::string fmt = wav.substr(20, 16);
  fmt[0] = '\xFE';
  fmt[1] = '\xFF';
  // The 16 basic bytes grow to 40 (0x28): extension size 22, 16 valid bits, a channel mask of 3,
  // then the subformat. Only its leading tag 1 says PCM and the other 14 bytes are zero, so the
  // reader must decide by the tag.
  std::string ext = fmt + std::string("\x16\x00", 2) + std::string("\x10\x00", 2) + std::string("\x03\x00\x00\x00", 4) +
                    std::string("\x01\x00", 2) + std::string(14, '\x00');
  std::string out = wav.substr(0, 12) + "fmt " + std::string("\x28\x00\x00\x00", 4) + ext + wav.substr(36);
  PcmSound pcm;
  std::string error;
  ASSERT_TRUE(ParseWav(out, pcm, error)) << error;
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.frames, 1);
}

// Patches a little-endian field of a valid file.
std::string Patched(size_t offset, uint32_t value, int bytes) {
  std::string wav = MakeWav(1, 16, 22050, {0.1f, 0.2f, 0.3f, 0.4f});
  // Overwrites in place, low byte first, so the file stays 52 bytes long whatever it claims:
  // Patched(40, 9, 4) claims 9 data bytes where 8 follow.
  for (int i = 0; i < bytes; ++i) wav[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return wav;
}

TEST(WavFile, RefusesTruncatedAndHostileFiles) {
  const std::string good = MakeWav(1, 16, 22050, {0.1f, 0.2f, 0.3f, 0.4f});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each entry breaks one rule of the 52-byte file. The size 0xFFFFFFF0 would wrap to 4 if added
  // to offset 20 in 32 bits. The last entry claims 1 byte and holds 1, so only the 2-byte frame
  // can refuse it.
  const Case cases[] = {
      {"empty", ""},
      {"shorter than the RIFF header", good.substr(0, 11)},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"cut inside the format chunk", good.substr(0, 30)},
      {"cut inside the data", good.substr(0, good.size() - 3)},
      {"header only", good.substr(0, 44)},
      {"huge format chunk size", Patched(16, 0xFFFFFFF0u, 4)},
      {"huge data chunk size", Patched(40, 0x7FFFFFFFu, 4)},
      {"data size just past the end", Patched(40, 9, 4)},
      {"format chunk too short", Patched(16, 8, 4)},
      {"zero channels", Patched(22, 0, 2)},
      {"three channels", Patched(22, 3, 2)},
      {"24-bit samples", Patched(34, 24, 2)},
      {"zero sample rate", Patched(24, 0, 4)},
      {"absurd sample rate", Patched(24, 0xFFFFFFFFu, 4)},
      {"inconsistent block alignment", Patched(32, 7, 2)},
      {"compressed format", Patched(20, 2, 2)},
      {"no data chunk", good.substr(0, 36)},
      {"no format chunk", good.substr(0, 12) + good.substr(36)},
      {"less than one frame of data", Patched(40, 1, 4).substr(0, 45)},
  };
  for (const Case& c : cases) {
    PcmSound pcm;
    // A mark that a reader filling in the result before its last check would overwrite.
    pcm.frames = 99;
    std::string error;
    EXPECT_FALSE(ParseWav(c.bytes, pcm, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(pcm.frames, 99) << c.what << ": a refused file leaves the result untouched";
  }
}

TEST(WavFile, LoadRefusesMissingAndOversizedFiles) {
  test::TempDir dir;
  PcmSound pcm;
  std::string error;
  EXPECT_FALSE(LoadWav((dir / "missing.wav").string(), pcm, error));
  EXPECT_EQ(error, "file not found");
  // A real header that claims a vast data chunk, padded beyond the reader's limit.
  std::string big = MakeWav(1, 8, 8000, {0.0f});
  // The header still claims one data byte, so the file's length alone, one byte over the limit,
  // must bring the refusal.
  big.resize(static_cast<size_t>(MaxWavFileBytes) + 1, '\0');
  test::WriteFile(dir / "big.wav", big);
  EXPECT_FALSE(LoadWav((dir / "big.wav").string(), pcm, error));
  EXPECT_EQ(error, "WAV file too large");
  test::WriteFile(dir / "ok.wav", MakeWav(2, 16, 44100, {0.5f, 0.5f}));
  // The error text still holds the last refusal going in, so success is judged by the return
  // value.
  EXPECT_TRUE(LoadWav((dir / "ok.wav").string(), pcm, error)) << error;
}

}  // namespace
}  // namespace kwz::platform
