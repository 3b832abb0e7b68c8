#pragma once
// Encodes short media with FFmpeg's encoders (a mono tone, a silent video of coloured
// pictures), so the music and video tests need no checked-in files.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace kwz::test {

// One encoded stream written to a file: set up the codec context, then send frames.
class EncoderSession {
 public:
  EncoderSession(const std::string& path, const char* container, const AVCodec* encoder,
                 const std::function<void(AVCodecContext&)>& configure) {
    if (encoder == nullptr || avformat_alloc_output_context2(&oc_, nullptr, container, path.c_str()) < 0) return;
    stream_ = avformat_new_stream(oc_, nullptr);
    c_ = avcodec_alloc_context3(encoder);
    configure(*c_);
    if ((oc_->oformat->flags & AVFMT_GLOBALHEADER) != 0) c_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok_ = avcodec_open2(c_, encoder, nullptr) >= 0 && avcodec_parameters_from_context(stream_->codecpar, c_) >= 0;
    stream_->time_base = c_->time_base;
    ok_ = ok_ && avio_open(&oc_->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc_, nullptr) >= 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
  }
  ~EncoderSession() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&c_);
    if (oc_ != nullptr) {
      avio_closep(&oc_->pb);
      avformat_free_context(oc_);
    }
  }
  EncoderSession(const EncoderSession&) = delete;
  EncoderSession& operator=(const EncoderSession&) = delete;

  bool Ok() const { return ok_; }
  AVCodecContext& Codec() { return *c_; }
  // A fresh frame to fill: set its shape, then GetBuffer, fill, Send.
  AVFrame& Frame() { return *frame_; }
  bool GetBuffer() { return ok_ = ok_ && av_frame_get_buffer(frame_, 0) >= 0; }
  void Send(int64_t pts) {
    frame_->pts = pts;
    ok_ = ok_ && avcodec_send_frame(c_, frame_) >= 0;
    av_frame_unref(frame_);
    Drain();
  }
  bool Finish() {
    if (c_ == nullptr) return false;
    avcodec_send_frame(c_, nullptr);
    Drain();
    return ok_ && av_write_trailer(oc_) >= 0;
  }

 private:
  void Drain() {
    while (avcodec_receive_packet(c_, packet_) == 0) {
      av_packet_rescale_ts(packet_, c_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      av_interleaved_write_frame(oc_, packet_);
    }
  }

  AVFormatContext* oc_ = nullptr;
  AVStream* stream_ = nullptr;
  AVCodecContext* c_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool ok_ = false;
};

// Writes `seconds` of a sine tone at `rate` with the named encoder ("libmp3lame",
// "libvorbis") into the named container ("mp3", "ogg"). False when the encoder is missing.
inline bool EncodeTune(const std::string& path, const char* encoderName, const char* container, int rate,
                       double seconds, double hz) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (encoder == nullptr) return false;
  EncoderSession session(path, container, encoder, [&](AVCodecContext& c) {
    // Float samples where the encoder takes them, else 16-bit.
    c.sample_fmt = AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = encoder->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) c.sample_fmt = *f;
    }
    c.sample_rate = rate;
    av_channel_layout_default(&c.ch_layout, 1);
    c.bit_rate = 96000;
    c.time_base = AVRational{1, rate};
  });
  if (!session.Ok()) return false;
  AVCodecContext& c = session.Codec();
  const int total = static_cast<int>(std::lround(rate * seconds));
  const int frameSize = c.frame_size > 0 ? c.frame_size : 1024;
  for (int done = 0; session.Ok() && done < total; done += frameSize) {
    AVFrame& frame = session.Frame();
    frame.nb_samples = std::min(frameSize, total - done);
    frame.format = c.sample_fmt;
    frame.sample_rate = rate;
    av_channel_layout_copy(&frame.ch_layout, &c.ch_layout);
    if (!session.GetBuffer()) break;
    for (int i = 0; i < frame.nb_samples; ++i) {
      const double v = 0.5 * std::sin(2.0 * M_PI * hz * (done + i) / rate);
      if (c.sample_fmt == AV_SAMPLE_FMT_S16) {
        reinterpret_cast<int16_t*>(frame.data[0])[i] = static_cast<int16_t>(v * 32767);
      } else {
        reinterpret_cast<float*>(frame.data[0])[i] = static_cast<float>(v);
      }
    }
    session.Send(done);
  }
  return session.Finish();
}

// Writes `frames` pictures of width x height at `fps` with MPEG-4 Part 2 into an AVI
// file; picture i is filled with the colour colourOf(i) (0xRRGGBB).
inline bool EncodeVideo(const std::string& path, int width, int height, int fps, int frames,
                        const std::function<uint32_t(int)>& colourOf) {
  EncoderSession session(path, "avi", avcodec_find_encoder(AV_CODEC_ID_MPEG4), [&](AVCodecContext& c) {
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.bit_rate = 400000;
    c.gop_size = 5;
  });
  for (int i = 0; session.Ok() && i < frames; ++i) {
    AVFrame& frame = session.Frame();
    frame.format = AV_PIX_FMT_YUV420P;
    frame.width = width;
    frame.height = height;
    if (!session.GetBuffer()) break;
    const uint32_t rgb = colourOf(i);
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const auto y = static_cast<uint8_t>(std::lround(0.257 * r + 0.504 * g + 0.098 * b + 16));
    const auto u = static_cast<uint8_t>(std::lround(-0.148 * r - 0.291 * g + 0.439 * b + 128));
    const auto v = static_cast<uint8_t>(std::lround(0.439 * r - 0.368 * g - 0.071 * b + 128));
    for (int row = 0; row < height; ++row) {
      std::fill_n(frame.data[0] + row * frame.linesize[0], width, y);
      if (row % 2 == 0) {
        std::fill_n(frame.data[1] + row / 2 * frame.linesize[1], (width + 1) / 2, u);
        std::fill_n(frame.data[2] + row / 2 * frame.linesize[2], (width + 1) / 2, v);
      }
    }
    session.Send(i);
  }
  return session.Finish();
}

}  // namespace kwz::test
