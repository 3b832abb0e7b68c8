// The media gate's lists against the FFmpeg the engine links, and FFmpeg's log left to a
// host program that routes it after the engine's first open.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdarg>
#include <sstream>
#include <string>

#include "platform/MediaFormats.h"
#include "platform/MediaInput.h"
#include "support/AudioFixtures.h"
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

}  // namespace
}  // namespace kwz::platform
