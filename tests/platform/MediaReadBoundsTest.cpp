// What reading a media file may cost, counted in the bytes the process reads: FFmpeg's
// demuxers pass over packets of no stream that plays inside one read of a packet, so a
// bound counted in packets never sees them. The search for a stream and the probing stop
// at their bound; a music period and a video step stop at theirs and go on at the next
// from the very byte they stopped at, whatever the demuxer was reading: nothing is lost
// and no stream ends there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/MediaFormats.h"
#include "platform/MusicCompare.h"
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

// A music file played through the mixer, period by period, to its end.
struct PlayedMusic {
  std::vector<float> output;
  int64_t mostBytes = 0;  // read by one period
  bool ended = false;
  std::string error;
};

// Pulls periods until the music ends (at most `seconds` of them) or, with `untilHeld`,
// until one ends in silence before the music does: one that stopped at its bound.
void PullPeriods(Mixer& mixer, const MusicStream& music, double seconds, PlayedMusic& played, bool untilHeld = false) {
  for (int i = 0; i < seconds * Rate / Period && !music.Ended(); ++i) {
    const int64_t before = test::BytesReadSoFar();
    const std::vector<float> period = test::Pull(mixer, Period);
    played.mostBytes = std::max(played.mostBytes, test::BytesReadSoFar() - before);
    played.output.insert(played.output.end(), period.begin(), period.end());
    if (untilHeld && period.end()[-1] == 0.0f && period.end()[-2] == 0.0f && !music.Ended()) break;
  }
  played.ended = music.Ended();
  played.error = music.Error();
}

// Played from `start` seconds to its end.
PlayedMusic PlayMusicThrough(const std::string& path, double seconds, double start = 0) {
  PlayedMusic played;
  Mixer mixer(Rate);
  std::string error;
  auto music = MusicStream::Open(path, mixer, error);
  EXPECT_TRUE(music) << path << ": " << error;
  if (!music) return played;
  EXPECT_TRUE(music->Seek(start));
  music->Run();
  PullPeriods(mixer, *music, seconds, played);
  return played;
}

// The sound two plays gave, the silence of the periods spent reading left out, is the
// same sample for sample: the same decoder on the same packets.
void ExpectSameSound(const PlayedMusic& played, const PlayedMusic& reference) {
  const std::vector<float> sound = test::SoundingOnly(played.output);
  const std::vector<float> expected = test::SoundingOnly(reference.output);
  EXPECT_EQ(sound.size() / 2, expected.size() / 2) << "frames of sound";
  const Difference d = Compare(sound, expected, 0.0f);
  EXPECT_EQ(d.frames, 0) << "from frame " << d.first << ", by up to " << d.largest;
}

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

// A stop cut the packet being read, and the program stream reader dropped it: two MP2
// frames were lost at the gap.
TEST(MediaReadBounds, PacketsOfNoStreamAmidMusicAreReadOverManyPeriods) {
  test::TempDir dir;
  const auto tune = dir / "tune.mpg";
  ASSERT_TRUE(test::EncodeTune(tune.string(), "mp2", "mpeg", Rate, 2.0, 440.0));
  const std::string file = test::WithPrivateStreamPacksInTheMiddle(test::ReadFile(tune), GapBytes);
  ASSERT_FALSE(file.empty());
  test::WriteFile(dir / "gap.mpg", file);
  const PlayedMusic whole = PlayMusicThrough(tune.string(), 10);
  const PlayedMusic gapped = PlayMusicThrough((dir / "gap.mpg").string(), 10);
  // A period reads at most 2 MB.
  EXPECT_LE(gapped.mostBytes, 2'000'000 + ReadSlack) << "bytes read by one period, of a gap of " << GapBytes;
  EXPECT_TRUE(gapped.ended);
  EXPECT_EQ(gapped.error, "");
  EXPECT_NEAR(test::SoundingFrames(whole.output), 2.0 * Rate, 0.05 * Rate);
  ExpectSameSound(gapped, whole);
}

// Matroska's reader takes an end met inside a block for the file's end and reads no
// more: a period that stopped inside a picture of the track that does not play ended the
// music after its first block of sound.
TEST(MediaReadBounds, MatroskaMusicWithPicturesLargerThanAPeriodsBoundBetweenItsSoundPlaysWhole) {
  test::TempDir dir;
  const std::string withPictures = (dir / "pictures.mkv").string(), alone = (dir / "alone.mkv").string();
  ASSERT_TRUE(test::EncodeToneBesideRawPictures(withPictures, 1.0, true));
  ASSERT_TRUE(test::EncodeToneBesideRawPictures(alone, 1.0, false));
  const PlayedMusic played = PlayMusicThrough(withPictures, 10);
  EXPECT_LE(played.mostBytes, 2'000'000 + ReadSlack) << "bytes read by one period";
  EXPECT_TRUE(played.ended);
  EXPECT_EQ(played.error, "");
  EXPECT_NEAR(test::SoundingFrames(played.output), Rate, 0.01 * Rate) << "a second of sound";
  ExpectSameSound(played, PlayMusicThrough(alone, 10));
}

// The mixer's thread reads, and stops inside a picture; the thread that seeks ends that
// read, and the music plays whole from the target. The music is closed there too with
// such a read waiting.
TEST(MediaReadBounds, MatroskaMusicSeeksWhileAPeriodWaitsInsideAPicture) {
  test::TempDir dir;
  const std::string withPictures = (dir / "pictures.mkv").string(), alone = (dir / "alone.mkv").string();
  ASSERT_TRUE(test::EncodeToneBesideRawPictures(withPictures, 1.0, true));
  ASSERT_TRUE(test::EncodeToneBesideRawPictures(alone, 1.0, false));
  Mixer mixer(Rate);
  std::string error;
  auto music = MusicStream::Open(withPictures, mixer, error);
  ASSERT_TRUE(music) << error;
  music->Run();
  PlayedMusic before;
  std::thread([&] { PullPeriods(mixer, *music, 1, before, true); }).join();
  ASSERT_FALSE(before.ended) << "a period stopped inside a picture";
  ASSERT_TRUE(music->Seek(0.5));
  PlayedMusic after;
  std::thread([&] { PullPeriods(mixer, *music, 10, after); }).join();
  EXPECT_TRUE(after.ended);
  EXPECT_EQ(after.error, "");
  EXPECT_NEAR(test::SoundingFrames(after.output), Rate / 2, 0.01 * Rate) << "the second half";
  ExpectSameSound(after, PlayMusicThrough(alone, 10, 0.5));

  ASSERT_TRUE(music->Seek(0));
  PlayedMusic again;
  std::thread([&] { PullPeriods(mixer, *music, 1, again, true); }).join();
  ASSERT_FALSE(again.ended);
  music.reset();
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

// Matroska's reader takes an end met inside a block for the file's end: a step that
// stopped at its bound inside a block ended the video there, whether the block was of a
// track that does not show or a picture larger than the bound itself. Three pictures, each
// a grey of its own, four a second, played from the start again after a rewind made with
// such a read waiting.
TEST(MediaReadBounds, AVideoWhoseStepsStopInsideABlockShowsEveryPicture) {
  constexpr int Pictures = 3;
  const auto greyOf = [](int i) { return static_cast<uint8_t>(40 + 80 * i); };
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> write;
  };
  const Case cases[] = {
      {"8.5 MB of a track that does not show between the pictures (raw 4:2:0 at 2048 x 2768)",
       [&](const std::string& path) {
         test::MediaWriter writer(path, "matroska");
         const int shown = test::AddPictureStream(writer, 64, 48, 4);
         const int unseen = test::AddPictureStream(writer, avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO), 2048, 2768, 4,
                                                   [](AVCodecContext&) {});
         if (!writer.Begin()) return false;
         test::SendPictures(writer, shown, Pictures, [&](int i) { return greyOf(i) * 0x010101u; });
         // Written after the picture of its time, and so before the next.
         test::SendPictures(writer, unseen, Pictures - 1, [](int) { return 0x808080u; });
         return writer.Finish();
       }},
      {"pictures of 9.4 MB each (raw BGRA at 2048 x 1152)",
       [&](const std::string& path) { return test::EncodeRawBgraVideo(path, 2048, 1152, 4, Pictures, greyOf); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = (dir / "large.mkv").string();
    ASSERT_TRUE(c.write(path));
    std::string error;
    auto video = VideoStream::Open(path, 64, 48, error);
    ASSERT_TRUE(video) << error;
    // A rewind while a step waits inside a block ends that read.
    ASSERT_TRUE(video->Advance(0));
    ASSERT_TRUE(video->Behind()) << "the step went on past the first picture and stopped at its bound";
    ASSERT_TRUE(video->Rewind());
    std::vector<int> shown;
    for (double t = 0; t < 5 && !video->Ended(); t += 0.01) {
      if (!video->Advance(t)) continue;
      const uint32_t green = (video->Picture().At(8, 8) >> 8) & 0xFF;
      shown.push_back(static_cast<int>(std::lround((static_cast<double>(green) - 40) / 80)));
    }
    EXPECT_TRUE(video->Ended());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2})) << "the pictures shown, in order";
  }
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
