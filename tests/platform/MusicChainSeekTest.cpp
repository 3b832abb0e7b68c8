// A seek in a chained Ogg (files joined end to end, each part a stream of its own) lands on
// the sample a decode from the file's start gives there, however far into the chain, and
// plays on to the end of the chain; in a chain of Opus parts it costs the calling thread an
// open of the part that holds the target and FFmpeg's seek in it, not a decode of the file
// up to the target, nor of that part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Mixer.h"
#include "platform/MusicCompare.h"
#include "platform/MusicRate.h"
#include "platform/MusicStream.h"
#include "platform/OggLinks.h"
#include "support/AudioFixtures.h"
#include "support/EncodeMedia.h"
#include "support/HandMadeOgg.h"
#include "support/TestSupport.h"
#include "support/ThreadCpu.h"

namespace kwz::platform {
namespace {

// Two long parts, then a short one that holds the target: a seek positions the last part,
// where from the file's start it decoded 120 s.
constexpr double ChainPartSeconds[] = {58, 58, 8};
constexpr double ChainTargetIntoLastPart = 4;
// What that seek may cost the calling thread: opening the last part and FFmpeg's seek in it
// took about 1 ms in a release build (5 ms under the sanitizers), decoding 4 s of it from
// its start 6-8 ms (24-39 ms), and decoding the file from its start up to the target 165 ms.
constexpr double ChainSeekCpuMs = 40 * test::SanitizerSlowdown;

TEST(MusicChainSeek, ASeekStartsInThePartThatHoldsItsTargetAndPlaysOnThroughTheChain) {
  struct Case {
    const char* what;
    const char* encoder;
    int rate;      // what is encoded; Opus decodes at 48 kHz whatever it was made from
    bool bounded;  // false: decoded from the file's start (FFmpeg's Vorbis decoder makes
                   // samples of its own at each join, which no page tells)
  };
  const Case cases[] = {{"Opus", "libopus", 48000, true}, {"Vorbis", "libvorbis", Rate, false}};
  constexpr int Window = Rate / 5;
  test::TempDir dir;
  const std::string path = (dir / "chained.ogg").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string chained;
    double hz = 440;
    for (const double seconds : ChainPartSeconds) {
      ASSERT_TRUE(test::EncodeTune((dir / "part.ogg").string(), c.encoder, "ogg", c.rate, seconds, hz));
      chained += test::ReadFile(dir / "part.ogg");
      hz *= 1.25;
    }
    test::WriteFile(dir / "chained.ogg", chained);
    const test::DecodedAudio decoded = test::DecodeWhole(path);
    const int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    const double total = ChainPartSeconds[0] + ChainPartSeconds[1] + ChainPartSeconds[2];
    ASSERT_NEAR(static_cast<double>(frames) / decoded.rate, total, 0.2) << "every part decoded";

    Mixer mixer(Rate);
    std::string error;
    auto music = MusicStream::Open(path, mixer, error);
    ASSERT_TRUE(music) << error;
    // The parts' sum (short by each Vorbis join's overlap), where FFmpeg's own is the last
    // part's or a guess from the bit rate.
    EXPECT_NEAR(music->Duration(), static_cast<double>(frames) / decoded.rate, 0.01);
    ASSERT_TRUE(music->Seek(0));
    // Counted from the decode's end, which each part's encoder delay and padding and each
    // join lie before.
    const int64_t at = frames - std::llround((ChainPartSeconds[2] - ChainTargetIntoLastPart) * decoded.rate);
    bool seeked = false;
    const double cpu =
        test::LeastThreadCpuMillisecondsOf(3, [&] { seeked = music->Seek(static_cast<double>(at) / decoded.rate); });
    ASSERT_TRUE(seeked);
    if (c.bounded) {
      EXPECT_LT(cpu, ChainSeekCpuMs) << "milliseconds of the calling thread's processor time";
    }
    EXPECT_DOUBLE_EQ(music->Position(), static_cast<double>(at) / decoded.rate);
    music->Run();
    const Difference d = Compare(test::Pull(mixer, Window), AsTheMixerPlays(decoded, at, Window), 1e-4f);
    EXPECT_EQ(d.frames, 0) << "first differing output frame " << d.first << ", by up to " << d.largest;
    for (int i = 0; i < 4 * Rate / Period && !music->Ended(); ++i) test::Pull(mixer, Period);
    EXPECT_TRUE(music->Ended());
    EXPECT_EQ(music->Error(), "");
    EXPECT_NEAR(music->Position(), static_cast<double>(frames) / decoded.rate, 0.01) << "played to the chain's end";

    // Into the middle part, a tenth of a second before the last one: the input opened at
    // the middle part's first page follows the chain into the last, whose sound begins at
    // the frame a decode from the file's start has it begin. For 50 ms from the join the
    // engine's sound differs from that decode's, whether it decodes from the file's start
    // or from the part's: that stretch is left out. The last part is the one encoded last.
    const int64_t lastPart = static_cast<int64_t>(test::DecodeWhole((dir / "part.ogg").string()).samples.size());
    const int64_t beforeJoin = frames - lastPart - decoded.rate / 10;
    ASSERT_TRUE(music->Seek(static_cast<double>(beforeJoin) / decoded.rate));
    constexpr int Join = Rate / 10, Settled = Join + Rate / 20, Across = Rate * 3 / 10;
    const std::vector<float> out = test::Pull(mixer, Across);
    const std::vector<float> expected = AsTheMixerPlays(decoded, beforeJoin, Across);
    const auto cut = [](const std::vector<float>& v, int from, int to) {
      return std::vector<float>(v.begin() + 2 * from, v.begin() + 2 * to);
    };
    const Difference before = Compare(cut(out, 0, Join - 50), cut(expected, 0, Join - 50), 1e-4f);
    EXPECT_EQ(before.frames, 0) << "before the join: first differing output frame " << before.first;
    const Difference after = Compare(cut(out, Settled, Across), cut(expected, Settled, Across), 1e-4f);
    EXPECT_EQ(after.frames, 0) << "after the join: first differing output frame " << after.first << ", by up to "
                               << after.largest;
  }
}

// Two short parts and a long one, in two orders: the target lies 0.2 s before the end of
// the long part, first or in the middle.
constexpr double LongPartSeconds = 40;
constexpr double ShortPartSeconds[] = {1.0, 1.5};
// What such a seek may cost the calling thread: opening the long part alone, FFmpeg's seek
// in it and opening the rest of the chain took 1-2 ms in a release build (3-6.5 ms under
// the sanitizers); decoding the long part from its start up to the target 42 ms (70 ms
// under the sanitizers).
constexpr double LongPartSeekCpuMs = 8 * test::SanitizerSlowdown;

// A seek near the end of a long part of a chain of Opus parts, the first or a later one,
// costs the calling thread about what a seek in an Ogg of one stream costs: the part is
// opened alone and positioned by FFmpeg, and the rest of the chain takes over where it
// ends. The sound is a decode's from the file's start, before the join and, past its first
// 50 ms, after it, where the sound's stamps keep the lead they had; and it plays on
// through every later part to the chain's end.
TEST(MusicChainSeek, ASeekNearTheEndOfALongPartCostsLittleAndPlaysOnAcrossTheJoins) {
  test::TempDir dir;
  const auto encode = [&](double seconds, double hz) {
    const std::string part = (dir / "part.ogg").string();
    EXPECT_TRUE(test::EncodeTune(part, "libopus", "ogg", 48000, seconds, hz));
    const test::DecodedAudio alone = test::DecodeWhole(part);
    return std::pair{test::ReadFile(part), static_cast<int64_t>(alone.samples.size()) / alone.channels};
  };
  const auto [longPart, longFrames] = encode(LongPartSeconds, 440);
  const auto [short1, short1Frames] = encode(ShortPartSeconds[0], 550);
  const auto [short2, short2Frames] = encode(ShortPartSeconds[1], 660);
  struct Case {
    const char* what;
    std::string file;
    int64_t join;  // the frame the long part ends at
  };
  const Case cases[] = {
      {"a long first part", longPart + short1 + short2, longFrames},
      {"a long middle part", short1 + longPart + short2, short1Frames + longFrames},
  };
  constexpr int Join = Rate / 5, Settled = Join + Rate / 20, Across = Join + Rate * 3 / 10;
  const auto cut = [](const std::vector<float>& v, int from, int to) {
    return std::vector<float>(v.begin() + 2 * from, v.begin() + 2 * to);
  };
  const std::string path = (dir / "chained.ogg").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(path, c.file);
    const test::DecodedAudio decoded = test::DecodeWhole(path);
    const int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    ASSERT_EQ(frames, longFrames + short1Frames + short2Frames) << "every part decoded";

    Mixer mixer(Rate);
    std::string error;
    auto music = MusicStream::Open(path, mixer, error);
    ASSERT_TRUE(music) << error;
    ASSERT_TRUE(music->Seek(0));
    const int64_t at = c.join - decoded.rate / 5;
    bool seeked = false;
    const double cpu =
        test::LeastThreadCpuMillisecondsOf(3, [&] { seeked = music->Seek(static_cast<double>(at) / decoded.rate); });
    ASSERT_TRUE(seeked);
    EXPECT_LT(cpu, LongPartSeekCpuMs) << "milliseconds of the calling thread's processor time";
    EXPECT_DOUBLE_EQ(music->Position(), static_cast<double>(at) / decoded.rate);
    music->Run();
    const std::vector<float> out = test::Pull(mixer, Across);
    const std::vector<float> expected = AsTheMixerPlays(decoded, at, Across);
    const Difference before = Compare(cut(out, 0, Join - 50), cut(expected, 0, Join - 50), 1e-4f);
    EXPECT_EQ(before.frames, 0) << "before the join: first differing output frame " << before.first << ", by up to "
                                << before.largest;
    const Difference after = Compare(cut(out, Settled, Across), cut(expected, Settled, Across), 1e-4f);
    EXPECT_EQ(after.frames, 0) << "after the join: first differing output frame " << after.first << ", by up to "
                               << after.largest;
    EXPECT_NEAR(music->StampLead(), 0.0, 0.005) << "seconds the stamps lie ahead, past the join";
    for (int i = 0; i < 4 * Rate / Period && !music->Ended(); ++i) test::Pull(mixer, Period);
    EXPECT_TRUE(music->Ended());
    EXPECT_EQ(music->Error(), "");
    EXPECT_NEAR(music->Position(), static_cast<double>(frames) / decoded.rate, 0.01) << "played to the chain's end";
  }
}

// The pages of an Opus stream cut from a longer one count its samples from where it was
// cut: its last granule position is not its length. The part is counted by its packets,
// and a seek into it, which places its frames by their stamps counted from the part's
// start, lands on the sample a decode from the file's start gives there.
TEST(MusicChainSeek, AnOpusPartCutFromALongerStreamIsCountedByItsPackets) {
  test::TempDir dir;
  const std::string path = (dir / "cut.ogg").string();
  std::string chained;
  for (const double hz : {440.0, 550.0}) {
    ASSERT_TRUE(test::EncodeTune((dir / "part.ogg").string(), "libopus", "ogg", 48000, 2.0, hz));
    chained += test::ReadFile(dir / "part.ogg");
  }
  const auto walk = [](const std::string& bytes) {
    const ByteReader read = [&bytes](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
      const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(bytes.size()) - offset, 0, count);
      std::memcpy(into, bytes.data() + offset, static_cast<size_t>(n));
      return n;
    };
    return WalkOggPages(read, static_cast<int64_t>(bytes.size())).parts;
  };
  const std::vector<OggPart> whole = walk(chained);
  ASSERT_EQ(whole.size(), 2u);
  const int64_t partSamples = static_cast<int64_t>(test::DecodeWhole((dir / "part.ogg").string()).samples.size());
  EXPECT_EQ(whole[1].samples, partSamples) << "a part's length is what a decode of it gives";

  // The second part's sound pages moved a second on, as a stream cut a second in has them.
  std::string cut = chained;
  for (size_t at = cut.find("OggS", static_cast<size_t>(whole[1].offset)); at != std::string::npos;
       at = cut.find("OggS", at + 1)) {
    int64_t granule = 0;
    std::memcpy(&granule, cut.data() + at + 6, 8);  // little-endian, as this machine is
    if (granule > 0) test::SetOggGranule(cut, at, granule + 48000);
  }
  const std::vector<OggPart> parts = walk(cut);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].samples, partSamples) << "counted by its packets, not from its granule positions";
  test::WriteFile(path, cut);
  const test::DecodedAudio decoded = test::DecodeWhole(path);
  const int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
  ASSERT_EQ(frames, whole[0].samples + partSamples) << "FFmpeg plays both parts whole";

  Mixer mixer(Rate);
  std::string error;
  auto music = MusicStream::Open(path, mixer, error);
  ASSERT_TRUE(music) << error;
  EXPECT_DOUBLE_EQ(music->Duration(), static_cast<double>(frames) / decoded.rate);
  const int64_t at = frames - decoded.rate / 2;
  ASSERT_TRUE(music->Seek(static_cast<double>(at) / decoded.rate));
  music->Run();
  constexpr int Window = Rate / 5;
  const Difference d = Compare(test::Pull(mixer, Window), AsTheMixerPlays(decoded, at, Window), 1e-4f);
  EXPECT_EQ(d.frames, 0) << "first differing output frame " << d.first << ", by up to " << d.largest;
}

}  // namespace
}  // namespace kwz::platform
