// What reading a media file may cost, counted in the bytes the process reads: FFmpeg's
// demuxers pass over packets of no stream that plays inside one read of a packet, so a
// bound counted in packets never sees them. The search for a stream and the probing stop
// at their bound; a music period and a video step stop at theirs and go on at the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/MediaFormats.h"
#include "platform/Mixer.h"
#include "platform/MusicRate.h"
#include "platform/MusicStream.h"
#include "platform/VideoStream.h"
#include "support/AudioFixtures.h"
#include "support/BytesReadSoFar.h"
#include "support/EncodeMedia.h"
#include "support/MpegMedia.h"
#include "support/PeakResident.h"
#include "support/PrivateStreamPacks.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

// What one read of FFmpeg's may take past a bound: its reader's buffer.
constexpr int64_t ReadSlack = 64 * 1024;
// A gap of packets that play nothing, several times each bound below.
constexpr int64_t GapBytes = 24'000'000;

TEST(MediaReadBounds, AProgramStreamOfNoStreamThatPlaysIsRefusedAtItsBound) {
  test::TempDir dir;
  const std::string path = (dir / "private.mpg").string();
  test::WriteFile(path, test::PrivateStreamPacks(GapBytes));
  Mixer mixer(Rate);
  struct Case {
    const char* what;
    std::function<bool(std::string&)> open;
  };
  const Case cases[] = {
      {"music", [&](std::string& e) { return MusicStream::Open(path, mixer, e) != nullptr; }},
      {"video", [&](std::string& e) { return VideoStream::Open(path, 320, 240, e) != nullptr; }},
  };
  for (const Case& c : cases) {
    std::string error;
    const int64_t before = test::BytesReadSoFar();
    EXPECT_FALSE(c.open(error)) << c.what;
    EXPECT_LE(test::BytesReadSoFar() - before, ProbeBytes + ReadSlack) << c.what << ", of " << GapBytes;
    EXPECT_NE(error.find("read 5 MB without finding a stream it plays"), std::string::npos) << c.what << ": " << error;
  }
}

// A transport stream declares its sound stream, but what it is (its rate, its channels)
// only its packets say: FFmpeg's probing reads for them, and a file that holds none within
// the bound is refused.
TEST(MediaReadBounds, ASoundStreamThatNoPacketDescribesWithinTheBoundIsRefused) {
  test::TempDir dir;
  const auto tune = dir / "tune.ts";
  ASSERT_TRUE(test::EncodeTune(tune.string(), "mp2", "mpegts", Rate, 2.0, 440.0));
  // FFmpeg's muxer puts the first stream on PID 0x100.
  const std::string file = test::WithNullPacketsBefore(test::ReadFile(tune), 0x100, GapBytes);
  ASSERT_FALSE(file.empty());
  test::WriteFile(dir / "late.ts", file);
  Mixer mixer(Rate);
  std::string error;
  const int64_t before = test::BytesReadSoFar();
  EXPECT_FALSE(MusicStream::Open((dir / "late.ts").string(), mixer, error));
  EXPECT_LE(test::BytesReadSoFar() - before, ProbeBytes + ReadSlack) << "of " << GapBytes;
  EXPECT_NE(error.find("read 5 MB without learning what its sound stream is"), std::string::npos) << error;
}

TEST(MediaReadBounds, PacketsOfNoStreamAmidMusicAreReadOverManyPeriods) {
  test::TempDir dir;
  const auto tune = dir / "tune.mpg";
  ASSERT_TRUE(test::EncodeTune(tune.string(), "mp2", "mpeg", Rate, 2.0, 440.0));
  const std::string file = test::WithPrivateStreamPacksInTheMiddle(test::ReadFile(tune), GapBytes);
  ASSERT_FALSE(file.empty());
  test::WriteFile(dir / "gap.mpg", file);
  Mixer mixer(Rate);
  std::string error;
  auto music = MusicStream::Open((dir / "gap.mpg").string(), mixer, error);
  ASSERT_TRUE(music) << error;
  music->Run();
  int64_t most = 0;
  int sounding = 0;
  for (int i = 0; i < 10 * Rate / Period && !music->Ended(); ++i) {
    const int64_t before = test::BytesReadSoFar();
    sounding += test::SoundingFrames(test::Pull(mixer, Period));
    most = std::max(most, test::BytesReadSoFar() - before);
  }
  // A period reads at most 2 MB.
  EXPECT_LE(most, 2'000'000 + ReadSlack) << "bytes read by one period, of a gap of " << GapBytes;
  EXPECT_TRUE(music->Ended());
  EXPECT_EQ(music->Error(), "");
  EXPECT_NEAR(sounding, 2.0 * Rate, 0.05 * Rate) << "the sound on both sides of the gap plays";
}

TEST(MediaReadBounds, PacketsOfNoStreamAmidAVideoAreReadOverManySteps) {
  test::TempDir dir;
  const auto cut = dir / "cut.mpg";
  constexpr int Fps = 25, Pictures = 50;
  const auto colourOf = [](int i) { return i < Pictures - 1 ? 0x204080u : 0xF0F0F0u; };
  ASSERT_TRUE(test::EncodeMpegVideo(cut.string(), "mpeg", "mpeg1video", 160, 120, Fps, Pictures, colourOf, 440.0));
  const std::string file = test::WithPrivateStreamPacksInTheMiddle(test::ReadFile(cut), GapBytes);
  ASSERT_FALSE(file.empty());
  test::WriteFile(dir / "gap.mpg", file);
  std::string error;
  auto video = VideoStream::Open((dir / "gap.mpg").string(), 160, 120, error);
  ASSERT_TRUE(video) << error;
  int64_t most = 0;
  int steps = 0;
  for (double t = 0; t < 10 && !video->Ended(); t += 0.01, ++steps) {
    const int64_t before = test::BytesReadSoFar();
    video->Advance(t);
    most = std::max(most, test::BytesReadSoFar() - before);
  }
  // A step reads at most 8 MB for a picture.
  EXPECT_LE(most, 8'000'000 + ReadSlack) << "bytes read by one step, of a gap of " << GapBytes;
  EXPECT_TRUE(video->Ended()) << "after " << steps << " steps";
  ASSERT_FALSE(video->Picture().Pixels().empty());
  EXPECT_GT((video->Picture().Pixels()[0] >> 16) & 0xFF, 0xC0u) << "the last picture, after the gap, shows";
}

// A Matroska file of one-sample PCM packets beside a declared video track that holds
// nothing: FFmpeg's probing waited for that track, holding every packet it read.
TEST(MediaReadBounds, ProbingASoundBesideAnEmptyTrackHoldsFewPackets) {
  test::TempDir dir;
  const std::string path = (dir / "samples.mkv").string();
  {
    test::MediaWriter writer(path, "matroska");
    test::AddPictureStream(writer, 64, 48, 25);
    const int tone = test::AddToneStream(writer, avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE), 8000);
    ASSERT_TRUE(writer.Begin());
    // 400,000 packets of a sample each, 8 bytes a packet in the file; each lasts less
    // than Matroska's millisecond, so FFmpeg's probing never counts them as time.
    for (int i = 0; writer.Ok() && i < 400'000; ++i) {
      AVFrame& frame = writer.Frame();
      frame.nb_samples = 1;
      frame.format = AV_SAMPLE_FMT_S16;
      frame.sample_rate = 8000;
      av_channel_layout_default(&frame.ch_layout, 1);
      if (!writer.GetBuffer()) break;
      reinterpret_cast<int16_t*>(frame.data[0])[0] = static_cast<int16_t>(i % 64 * 256);
      writer.Send(tone, i);
    }
    ASSERT_TRUE(writer.Finish());
  }
  const test::PeakRun run = test::RunMeasuringPeak(int64_t{150} << 20, [&] {
    Mixer mixer(Rate);
    std::string error;
    return MusicStream::Open(path, mixer, error) != nullptr;
  });
  EXPECT_TRUE(run.ok) << "grew by " << run.growth / (1 << 20) << " MB, file of " << test::ReadFile(path).size();
}

}  // namespace
}  // namespace kwz::platform
