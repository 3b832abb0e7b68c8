#include "platform/MediaInput.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>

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

}  // namespace

bool MediaInput::Open(std::string_view path, AVMediaType type, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  const std::string file = ResolvePath(path).string();
  AVFormatContext* raw = nullptr;
  int r = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = "cannot open " + file + ": " + AvError(r);
    return false;
  }
  format_.reset(raw);
  if ((r = avformat_find_stream_info(raw, nullptr)) < 0) {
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
