#include "platform/MediaInput.h"

#include <fcntl.h>

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cstdarg>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace kwz::platform {

namespace {

// The samples a packet tells the decoder to drop from its start and from its end.
void SkipSamples(const AVPacket* packet, int64_t& start, int64_t& end) {
  size_t size = 0;
  const uint8_t* skip = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
  start = end = 0;
  if (skip == nullptr || size < 8) return;
  start = AV_RL32(skip);
  end = AV_RL32(skip + 4);
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The names of every decoder of the type, comma-separated: the only decoders the
// probing may open.
std::string DecodersOf(AVMediaType type) {
  std::string names;
  void* at = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&at)) {
    if (codec->type != type || !av_codec_is_decoder(codec)) continue;
    if (!names.empty()) names += ',';
    names += codec->name;
  }
  return names;
}

// A demuxer of still pictures: FFmpeg's reader of image files by name ("image2") and its
// readers of one picture of a format each ("png_pipe", "webp_pipe", ...). A picture holds
// neither music nor a video, and its decoder would allocate for whatever size the file
// claims while the streams are probed.
bool IsPictureFormat(const char* name) {
  const std::string_view n(name);
  constexpr std::string_view pipe = "_pipe";
  return n == "image2" || n == "image2pipe" || (n.size() > pipe.size() && n.substr(n.size() - pipe.size()) == pipe);
}

// A decoder the probing may not open says so at the error level, naming the whole list
// of those it may; that is the list working, not a fault, so it is not printed.
void LogUnlessRefusedDecoder(void* context, int level, const char* format, va_list args) {
  constexpr std::string_view refused = "Codec (%s) not on whitelist";
  if (format != nullptr && std::strncmp(format, refused.data(), refused.size()) == 0) return;
  av_log_default_callback(context, level, format, args);
}

// Options for each stream the probing may decode: no picture larger than the engine's
// largest.
struct ProbeOptions {
  std::vector<AVDictionary*> streams;
  explicit ProbeOptions(unsigned count) : streams(count, nullptr) {
    for (AVDictionary*& d : streams) av_dict_set_int(&d, "max_pixels", MaxImagePixels, 0);
  }
  ~ProbeOptions() {
    for (AVDictionary*& d : streams) av_dict_free(&d);
  }
  ProbeOptions(const ProbeOptions&) = delete;
  ProbeOptions& operator=(const ProbeOptions&) = delete;
};

}  // namespace

bool MediaInput::Open(std::string_view path, AVMediaType type, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(LogUnlessRefusedDecoder);
  const std::string file = ResolvePath(path).string();
  // The decoder library's own open would wait for good on a named pipe.
  if (!OpenRegularFile(file.c_str(), O_RDONLY)) {
    error = "cannot open " + file + ": " + std::strerror(errno);
    return false;
  }
  AVFormatContext* raw = avformat_alloc_context();
  if (raw == nullptr) {
    error = "out of memory";
    return false;
  }
  // Music opens audio decoders only and a video video decoders only, while probing too:
  // the probing decodes the first packets of every stream it can.
  raw->codec_whitelist = av_strdup(DecodersOf(type).c_str());
  int r = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);  // frees raw on failure
  if (r < 0) {
    error = "cannot open " + file + ": " + AvError(r);
    return false;
  }
  format_.reset(raw);
  if (IsPictureFormat(raw->iformat->name)) {
    error = std::string("a picture (") + raw->iformat->name + "), not " +
            (type == AVMEDIA_TYPE_AUDIO ? "music" : "a video");
    return false;
  }
  ProbeOptions options(raw->nb_streams);
  if ((r = avformat_find_stream_info(raw, options.streams.data())) < 0) {
    error = "cannot read stream info: " + AvError(r);
    return false;
  }
  const AVCodec* decoder = nullptr;
  streamIndex_ = av_find_best_stream(raw, type, -1, -1, &decoder, 0);
  if (streamIndex_ < 0 || decoder == nullptr) {
    error = type == AVMEDIA_TYPE_AUDIO ? "no decodable audio stream" : "no decodable video stream";
    return false;
  }
  AVStream* stream = raw->streams[streamIndex_];
  codec_.reset(avcodec_alloc_context3(decoder));
  if (codec_) codec_->max_pixels = MaxImagePixels;  // a larger picture is refused before it is allocated
  if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0 ||
      avcodec_open2(codec_.get(), decoder, nullptr) < 0) {
    error = "cannot open the decoder";
    return false;
  }
  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!packet_ || !frame_) {
    error = "out of memory";
    return false;
  }
  timeBase_ = stream->time_base;
  startTime_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    duration_ = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  } else if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
    duration_ = static_cast<double>(raw->duration) / AV_TIME_BASE;
  }
  return true;
}

int64_t MediaInput::GaplessTrim() {
  // The tail is read from this far before the end; a packet holds well under a second.
  constexpr double kTailSeconds = 2.0;
  constexpr int kMaxPackets = 4096;
  int64_t delay = 0, padding = 0, start = 0, end = 0;
  AVFormatContext* format = format_.get();
  AVStream* stream = format->streams[streamIndex_];
  for (int n = 0; n < kMaxPackets && av_read_frame(format, packet_.get()) >= 0; ++n) {
    const bool ours = packet_->stream_index == streamIndex_;
    if (ours) SkipSamples(packet_.get(), delay, end);
    av_packet_unref(packet_.get());
    if (ours) break;
  }
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    const int64_t tail = av_rescale_q(static_cast<int64_t>(kTailSeconds * AV_TIME_BASE), AV_TIME_BASE_Q, timeBase_);
    if (av_seek_frame(format, streamIndex_, startTime_ + std::max<int64_t>(stream->duration - tail, 0),
                      AVSEEK_FLAG_BACKWARD) >= 0) {
      for (int n = 0; n < kMaxPackets && av_read_frame(format, packet_.get()) >= 0; ++n) {
        if (packet_->stream_index == streamIndex_) {
          SkipSamples(packet_.get(), start, end);
          if (end > 0) padding = end;
        }
        av_packet_unref(packet_.get());
      }
    }
  }
  Seek(startTime_);
  return delay + padding;
}

bool MediaInput::NextFrame() {
  while (!decoderDone_) {
    const int r = avcodec_receive_frame(codec_.get(), frame_.get());
    if (r == 0) return true;
    if (r != AVERROR(EAGAIN) || inputDone_) {
      decoderDone_ = true;  // the end, or a decoder that cannot go on
      break;
    }
    if (av_read_frame(format_.get(), packet_.get()) < 0) {
      inputDone_ = true;
      avcodec_send_packet(codec_.get(), nullptr);  // drain what the decoder holds
      continue;
    }
    // A damaged packet is refused by the decoder; the stream goes on with the next one.
    if (packet_->stream_index == streamIndex_) avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
  }
  return false;
}

bool MediaInput::Seek(int64_t streamTime) {
  if (av_seek_frame(format_.get(), streamIndex_, streamTime, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(format_.get(), streamIndex_, streamTime, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
    return false;
  }
  avcodec_flush_buffers(codec_.get());
  inputDone_ = decoderDone_ = false;
  return true;
}

}  // namespace kwz::platform
