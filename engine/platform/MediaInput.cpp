#include "platform/MediaInput.h"

#include "platform/Paths.h"

namespace kwz::platform {

namespace {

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
