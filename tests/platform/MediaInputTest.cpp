// The media gate's lists against the FFmpeg the engine links, FFmpeg's log left to a
// host program that routes it after the engine's first open, and the file checked being
// the file read.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "platform/MediaFormats.h"
#include "platform/MediaInput.h"
#include "support/AudioFixtures.h"
#include "support/Deadline.h"
#include "support/EncodeMedia.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

// A name misspelt in the table would leave a format silently unplayable.
TEST(MediaFormats, EveryListedNameIsOneFfmpegKnows) {
  for (const MediaKind kind : {MediaKind::Music, MediaKind::Video}) {
    for (const std::string& name : Split(DecoderList(kind))) {
      const AVCodec* decoder = avcodec_find_decoder_by_name(name.c_str());
      ASSERT_NE(decoder, nullptr) << name;
      EXPECT_EQ(decoder->type, kind == MediaKind::Music ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO) << name;
      EXPECT_TRUE(DecoderAllowed(kind, name));
    }
    // A demuxer's name may itself list several ("matroska,webm"): the first finds it.
    for (const std::string& name : Split(ContainerList(kind))) {
      if (name == "webm") continue;
      const AVInputFormat* demuxer = av_find_input_format(name.c_str());
      ASSERT_NE(demuxer, nullptr) << name;
      EXPECT_TRUE(ContainerAllowed(kind, demuxer->name)) << demuxer->name;
    }
  }
  EXPECT_FALSE(ContainerAllowed(MediaKind::Music, "mov,mp4,m4a,3gp,3g2,mj2"));
  EXPECT_FALSE(ContainerAllowed(MediaKind::Video, "ico"));
  EXPECT_FALSE(ContainerAllowed(MediaKind::Video, "mp3"));
  EXPECT_FALSE(DecoderAllowed(MediaKind::Music, "h264"));
  EXPECT_FALSE(DecoderAllowed(MediaKind::Video, "png"));
}

int hostLines = 0;
void HostLog(void*, int, const char*, va_list) { ++hostLines; }

// FFmpeg's log callback is the whole process's: the engine sets its own once, so a host
// program that sets another after the engine's first open keeps it.
TEST(MediaInput, RoutesFfmpegsLogOnceOnly) {
  test::TempDir dir;
  test::WriteFile(dir / "a.wav", test::MakeWav(1, 16, 22050, test::Constant(1, 2000, 0.25f)));
  std::string error;
  MediaInput first;
  ASSERT_TRUE(first.Open((dir / "a.wav").string(), AVMEDIA_TYPE_AUDIO, error)) << error;
  av_log_set_callback(HostLog);
  MediaInput second;
  EXPECT_TRUE(second.Open((dir / "a.wav").string(), AVMEDIA_TYPE_AUDIO, error)) << error;
  hostLines = 0;
  av_log(nullptr, AV_LOG_ERROR, "a line for the host\n");
  av_log_set_callback(av_log_default_callback);
  EXPECT_EQ(hostLines, 1);
}

// Each frame is stamped where its first sample plays, the first one too, which the
// decoder cuts by the encoder's delay that the file marks: it ends where the second one
// begins. A frame placed by its stamp (after a seek, a video's sound) then plays at its
// time. Without the packets' time base the decoder cannot move the first frame's stamp
// past what it cut, and it lay a whole delay early (LAME's 1,105 samples, Opus's 312).
TEST(MediaInput, TheFirstFrameIsStampedAfterTheDelayItDrops) {
  struct Case {
    const char* what;
    const char* encoder;
    const char* container;
    int rate;
  };
  const Case cases[] = {
      {"MP3", "libmp3lame", "mp3", 22050},
      {"Opus in Ogg", "libopus", "ogg", 48000},
      {"Opus in Matroska", "libopus", "matroska", 48000},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "tune.bin").string();
    ASSERT_TRUE(test::EncodeTune(path, c.encoder, c.container, c.rate, 0.5, 440.0));
    std::string error;
    MediaInput input;
    ASSERT_TRUE(input.Open(path, AVMEDIA_TYPE_AUDIO, error)) << error;
    ASSERT_TRUE(input.NextFrame());
    const int64_t first = input.Frame()->best_effort_timestamp;
    const double firstSeconds = static_cast<double>(input.Frame()->nb_samples) / input.Frame()->sample_rate;
    av_frame_unref(input.Frame());
    ASSERT_TRUE(input.NextFrame());
    const int64_t second = input.Frame()->best_effort_timestamp;
    av_frame_unref(input.Frame());
    ASSERT_NE(first, AV_NOPTS_VALUE);
    ASSERT_NE(second, AV_NOPTS_VALUE);
    // Matroska stamps whole milliseconds.
    EXPECT_NEAR(static_cast<double>(second - first) * av_q2d(input.TimeBase()), firstSeconds, 0.001);
  }
}

// The frames an input decodes to its end, and their samples.
struct DecodedToTheEnd {
  int frames = 0;
  int64_t samples = 0;
};
DecodedToTheEnd DecodeToTheEnd(MediaInput& input) {
  DecodedToTheEnd decoded;
  for (; input.NextFrame(); ++decoded.frames) {
    decoded.samples += input.Frame()->nb_samples;
    av_frame_unref(input.Frame());
  }
  return decoded;
}

// The bytes from an offset, and only a length of them, are the file FFmpeg reads: the first
// part of a chained Ogg so opened, after other bytes, plays that part alone, and its length
// is found at the end of what is shown, as the part's own file has it; to the file's end
// the same part plays on into the next.
TEST(MediaInput, AnOffsetAndALengthShowOnlyThoseBytesAsTheFile) {
  test::TempDir dir;
  const auto encode = [&](double seconds, double hz) {
    EXPECT_TRUE(test::EncodeTune((dir / "part.ogg").string(), "libopus", "ogg", 48000, seconds, hz));
    return test::ReadFile(dir / "part.ogg");
  };
  const std::string first = encode(1.5, 440), second = encode(1.0, 660);
  const std::string before(1000, 'x');
  test::WriteFile(dir / "first.ogg", first);
  test::WriteFile(dir / "chained.ogg", before + first + second);
  std::string error;
  MediaInput own, alone, onwards;
  ASSERT_TRUE(own.Open((dir / "first.ogg").string(), AVMEDIA_TYPE_AUDIO, error)) << error;
  const auto offset = static_cast<int64_t>(before.size()), length = static_cast<int64_t>(first.size());
  ASSERT_TRUE(alone.Open((dir / "chained.ogg").string(), AVMEDIA_TYPE_AUDIO, error, offset, length)) << error;
  ASSERT_TRUE(onwards.Open((dir / "chained.ogg").string(), AVMEDIA_TYPE_AUDIO, error, offset)) << error;
  EXPECT_EQ(avio_size(alone.Bytes()), length);
  EXPECT_GT(own.Duration(), 1.4);
  EXPECT_DOUBLE_EQ(alone.Duration(), own.Duration());
  const DecodedToTheEnd part = DecodeToTheEnd(own), shown = DecodeToTheEnd(alone), rest = DecodeToTheEnd(onwards);
  EXPECT_TRUE(alone.Finished());
  EXPECT_EQ(shown.samples, part.samples);
  EXPECT_EQ(shown.frames, part.frames);
  EXPECT_GT(rest.samples, part.samples + 48000 * 9 / 10) << "to the file's end, the next part plays on";
}

// A name given to a named pipe between the check that it is a regular file and the open
// that reads it: another thread swaps the name with a pipe over and over while it is
// opened. Each open plays the file or refuses the pipe; none waits. When FFmpeg opened the
// name again after the check, an open of the pipe waited for good within a few hundred
// opens, which the child's deadline turns into a failure.
TEST(MediaInput, TheFileCheckedIsTheFileRead) {
  test::TempDir dir;
  const std::string tune = (dir / "tune.wav").string(), pipe = (dir / "pipe").string();
  test::WriteFile(tune, test::MakeWav(1, 16, 22050, test::Constant(1, 2000, 0.25f)));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::renameat2(AT_FDCWD, tune.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE), 0)
      << "the filesystem cannot swap names";
  const bool finished = test::FinishesWithin(10, [&] {
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop) ::renameat2(AT_FDCWD, tune.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE);
    });
    int played = 0, refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int n = 0; n < 2000 && std::chrono::steady_clock::now() < until; ++n) {
      std::string error;
      MediaInput input;
      if (input.Open(tune, AVMEDIA_TYPE_AUDIO, error)) {
        ++played;
      } else if (error.find("not a regular file") != std::string::npos) {
        ++refused;
      }
    }
    stop = true;
    swapper.join();
    return played > 0 && refused > 0;
  });
  EXPECT_TRUE(finished) << "an open waited on the pipe";
}

}  // namespace
}  // namespace kwz::platform
