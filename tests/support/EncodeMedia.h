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
#include <vector>

namespace kwz::test {

// A media file written stream by stream: add the streams, Begin, then send frames.
class MediaWriter {
 public:
  MediaWriter(const std::string& path, const char* container) : path_(path) {
    ok_ = avformat_alloc_output_context2(&oc_, nullptr, container, path.c_str()) >= 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
  }
  ~MediaWriter() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    for (Stream& s : streams_) avcodec_free_context(&s.codec);
    if (oc_ != nullptr) {
      avio_closep(&oc_->pb);
      avformat_free_context(oc_);
    }
  }
  MediaWriter(const MediaWriter&) = delete;
  MediaWriter& operator=(const MediaWriter&) = delete;

  // Adds a stream and returns its number.
  int AddStream(const AVCodec* encoder, const std::function<void(AVCodecContext&)>& configure) {
    if (!ok_ || encoder == nullptr) {
      ok_ = false;
      return 0;
    }
    Stream s{avformat_new_stream(oc_, nullptr), avcodec_alloc_context3(encoder)};
    configure(*s.codec);
    if ((oc_->oformat->flags & AVFMT_GLOBALHEADER) != 0) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok_ = avcodec_open2(s.codec, encoder, nullptr) >= 0 && avcodec_parameters_from_context(s.stream->codecpar, s.codec) >= 0;
    s.stream->time_base = s.codec->time_base;
    streams_.push_back(s);
    return static_cast<int>(streams_.size()) - 1;
  }
  // muxerOptions: the container's own, as "key=value:key=value" (e.g. "write_xing=0").
  bool Begin(const char* muxerOptions = nullptr) {
    AVDictionary* options = nullptr;
    if (muxerOptions != nullptr && av_dict_parse_string(&options, muxerOptions, "=", ":", 0) < 0) ok_ = false;
    ok_ = ok_ && avio_open(&oc_->pb, path_.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc_, &options) >= 0;
    av_dict_free(&options);
    return ok_;
  }

  bool Ok() const { return ok_; }
  // Called on each packet before it is written, in its stream's time base (to stamp it
  // otherwise than its encoder did).
  std::function<void(AVPacket&)> restamp;
  AVCodecContext& Codec(int stream) { return *streams_[static_cast<size_t>(stream)].codec; }
  // The time base a stream's packets are written in (the container's, once begun).
  AVRational TimeBase(int stream) const { return streams_[static_cast<size_t>(stream)].stream->time_base; }
  // A fresh frame to fill: set its shape, then GetBuffer, fill, Send.
  AVFrame& Frame() { return *frame_; }
  bool GetBuffer() { return ok_ = ok_ && av_frame_get_buffer(frame_, 0) >= 0; }
  void Send(int stream, int64_t pts) {
    frame_->pts = pts;
    ok_ = ok_ && avcodec_send_frame(streams_[static_cast<size_t>(stream)].codec, frame_) >= 0;
    av_frame_unref(frame_);
    Drain(streams_[static_cast<size_t>(stream)]);
  }
  bool Finish() {
    if (!ok_) return false;
    for (Stream& s : streams_) {
      avcodec_send_frame(s.codec, nullptr);
      Drain(s);
    }
    return ok_ && av_write_trailer(oc_) >= 0;
  }

 private:
  struct Stream {
    AVStream* stream;
    AVCodecContext* codec;
  };
  void Drain(Stream& s) {
    while (avcodec_receive_packet(s.codec, packet_) == 0) {
      av_packet_rescale_ts(packet_, s.codec->time_base, s.stream->time_base);
      packet_->stream_index = s.stream->index;
      if (restamp) restamp(*packet_);
      av_interleaved_write_frame(oc_, packet_);
    }
  }

  std::string path_;
  AVFormatContext* oc_ = nullptr;
  std::vector<Stream> streams_;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool ok_ = false;
};

// Has the writer move the stamps of every packet decoded at or after `at` seconds `by`
// seconds later, in every stream (muxers refuse stamps that go back: see
// WithMatroskaClustersMoved).
inline void JumpStamps(MediaWriter& writer, double at, double by) {
  writer.restamp = [&writer, at, by](AVPacket& packet) {
    const AVRational base = writer.TimeBase(packet.stream_index);
    const int64_t decoded = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    if (decoded == AV_NOPTS_VALUE || decoded * av_q2d(base) < at) return;
    const int64_t shift = std::llround(by / av_q2d(base));
    if (packet.pts != AV_NOPTS_VALUE) packet.pts += shift;
    if (packet.dts != AV_NOPTS_VALUE) packet.dts += shift;
  };
}

// Adds a tone stream of 1 or 2 channels with the encoder (float samples where it takes them),
// in frames of frameSize samples where the encoder lets the caller choose (0: its own).
inline int AddToneStream(MediaWriter& writer, const AVCodec* encoder, int rate, int channels = 1, int frameSize = 0) {
  return writer.AddStream(encoder, [&](AVCodecContext& c) {
    c.frame_size = frameSize;
    c.sample_fmt = AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = encoder->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) c.sample_fmt = *f;
    }
    c.sample_rate = rate;
    av_channel_layout_default(&c.ch_layout, channels);
    c.bit_rate = 96000;
    if (encoder->id == AV_CODEC_ID_VORBIS) {
      // By quality: a fixed bit rate is refused where the rate or channels cannot carry it.
      c.flags |= AV_CODEC_FLAG_QSCALE;
      c.global_quality = 4 * FF_QP2LAMBDA;
    }
    c.time_base = AVRational{1, rate};
  });
}

// Sends `seconds` of a sine tone of amplitude 0.5 to a tone stream, the same on every
// channel, its first sample stamped firstSample.
inline void SendTone(MediaWriter& writer, int stream, double seconds, double hz, int64_t firstSample = 0) {
  AVCodecContext& c = writer.Codec(stream);
  const int rate = c.sample_rate;
  const int total = static_cast<int>(std::lround(rate * seconds));
  const int frameSize = c.frame_size > 0 ? c.frame_size : 1024;
  for (int done = 0; writer.Ok() && done < total; done += frameSize) {
    AVFrame& frame = writer.Frame();
    frame.nb_samples = std::min(frameSize, total - done);
    frame.format = c.sample_fmt;
    frame.sample_rate = rate;
    av_channel_layout_copy(&frame.ch_layout, &c.ch_layout);
    if (!writer.GetBuffer()) break;
    const int channels = c.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(c.sample_fmt) != 0;
    for (int i = 0; i < frame.nb_samples; ++i) {
      const double v = 0.5 * std::sin(2.0 * M_PI * hz * (done + i) / rate);
      for (int ch = 0; ch < channels; ++ch) {
        uint8_t* plane = frame.extended_data[planar ? ch : 0];
        const int at = planar ? i : i * channels + ch;
        if (av_get_packed_sample_fmt(c.sample_fmt) == AV_SAMPLE_FMT_S16) {
          reinterpret_cast<int16_t*>(plane)[at] = static_cast<int16_t>(v * 32767);
        } else {
          reinterpret_cast<float*>(plane)[at] = static_cast<float>(v);
        }
      }
    }
    writer.Send(stream, firstSample + done);
  }
}

// Sends `frames` pictures to a video stream, the first stamped firstPts; paint(i, frame)
// fills picture i (4:2:0, its planes allocated).
inline void SendPaintedPictures(MediaWriter& writer, int stream, int frames,
                                const std::function<void(int, AVFrame&)>& paint, int64_t firstPts = 0) {
  AVCodecContext& c = writer.Codec(stream);
  for (int i = 0; writer.Ok() && i < frames; ++i) {
    AVFrame& frame = writer.Frame();
    frame.format = c.pix_fmt;
    frame.width = c.width;
    frame.height = c.height;
    if (!writer.GetBuffer()) break;
    paint(i, frame);
    writer.Send(stream, firstPts + i);
  }
}

// The limited-range Y, U and V of a colour (0xRRGGBB).
struct Yuv {
  uint8_t y, u, v;
};
inline Yuv ToYuv(uint32_t rgb) {
  const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return {static_cast<uint8_t>(std::lround(0.257 * r + 0.504 * g + 0.098 * b + 16)),
          static_cast<uint8_t>(std::lround(-0.148 * r - 0.291 * g + 0.439 * b + 128)),
          static_cast<uint8_t>(std::lround(0.439 * r - 0.368 * g - 0.071 * b + 128))};
}

// Fills the rectangle at (x, y) of width x height (even numbers) of a 4:2:0 frame with a colour.
inline void FillYuv(AVFrame& frame, int x, int y, int width, int height, Yuv colour) {
  for (int row = y; row < y + height; ++row) {
    std::fill_n(frame.data[0] + row * frame.linesize[0] + x, width, colour.y);
    if (row % 2 == 0) {
      std::fill_n(frame.data[1] + row / 2 * frame.linesize[1] + x / 2, (width + 1) / 2, colour.u);
      std::fill_n(frame.data[2] + row / 2 * frame.linesize[2] + x / 2, (width + 1) / 2, colour.v);
    }
  }
}

// Sends `frames` pictures to a video stream, the first stamped firstPts; picture i is
// filled with colourOf(i) (0xRRGGBB).
inline void SendPictures(MediaWriter& writer, int stream, int frames, const std::function<uint32_t(int)>& colourOf,
                         int64_t firstPts = 0) {
  SendPaintedPictures(
      writer, stream, frames,
      [&](int i, AVFrame& frame) { FillYuv(frame, 0, 0, frame.width, frame.height, ToYuv(colourOf(i))); }, firstPts);
}

// Adds a stream of 4:2:0 pictures of width x height at `fps` with the encoder, at 400
// kbit/s, set up further by `more`.
inline int AddPictureStream(MediaWriter& writer, const AVCodec* encoder, int width, int height, int fps,
                            const std::function<void(AVCodecContext&)>& more) {
  return writer.AddStream(encoder, [&](AVCodecContext& c) {
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.bit_rate = 400000;
    more(c);
  });
}

// The same in MPEG-4 Visual with a key picture every 5.
inline int AddPictureStream(MediaWriter& writer, int width, int height, int fps) {
  return AddPictureStream(writer, avcodec_find_encoder(AV_CODEC_ID_MPEG4), width, height, fps,
                          [](AVCodecContext& c) { c.gop_size = 5; });
}

// Writes `seconds` of a sine tone at `rate` with the named encoder ("libmp3lame",
// "libvorbis") into the named container ("mp3", "ogg"), in 1 or 2 channels (and frames of
// frameSize samples, as AddToneStream). False when the encoder is missing.
inline bool EncodeTune(const std::string& path, const char* encoderName, const char* container, int rate,
                       double seconds, double hz, int channels = 1, int frameSize = 0) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (encoder == nullptr) return false;
  MediaWriter writer(path, container);
  const int tone = AddToneStream(writer, encoder, rate, channels, frameSize);
  if (!writer.Begin()) return false;
  SendTone(writer, tone, seconds, hz);
  return writer.Finish();
}

// Writes `frames` pictures of width x height at `fps` with MPEG-4 Visual into an AVI
// file (or another container); picture i is filled with colourOf(i) (0xRRGGBB). With
// toneHz above 0 the file also holds as long a tone in MP2 at 22050 Hz.
inline bool EncodeVideo(const std::string& path, int width, int height, int fps, int frames,
                        const std::function<uint32_t(int)>& colourOf, double toneHz = 0,
                        const char* container = "avi") {
  MediaWriter writer(path, container);
  const int pictures = AddPictureStream(writer, width, height, fps);
  const int tone = toneHz > 0 ? AddToneStream(writer, avcodec_find_encoder(AV_CODEC_ID_MP2), 22050) : -1;
  if (!writer.Begin()) return false;
  SendPictures(writer, pictures, frames, colourOf);
  if (tone >= 0) SendTone(writer, tone, static_cast<double>(frames) / fps, toneHz);
  return writer.Finish();
}

// Writes `seconds` of a tone at 8 kHz in Matroska, in blocks of a quarter second; with
// `pictures`, beside raw 4:2:0 pictures of 1024 x 1368, 2.1 MB each (more than a music
// period reads), four a second: one lies between each two blocks of sound.
inline bool EncodeToneBesideRawPictures(const std::string& path, double seconds, bool pictures) {
  MediaWriter writer(path, "matroska");
  const int video = pictures ? AddPictureStream(writer, avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO), 1024, 1368, 4,
                                                [](AVCodecContext&) {})
                             : -1;
  const int tone = AddToneStream(writer, avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE), 8000, 1, 2000);
  if (!writer.Begin()) return false;
  if (video >= 0) SendPictures(writer, video, static_cast<int>(std::ceil(seconds * 4)), [](int) { return 0x808080u; });
  SendTone(writer, tone, seconds, 440.0);
  return writer.Finish();
}

// Writes `frames` raw BGRA pictures of width x height in Matroska at `fps`, picture i all
// of the grey greyOf(i).
inline bool EncodeRawBgraVideo(const std::string& path, int width, int height, int fps, int frames,
                               const std::function<uint8_t(int)>& greyOf) {
  MediaWriter writer(path, "matroska");
  const int stream = AddPictureStream(writer, avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO), width, height, fps,
                                      [](AVCodecContext& c) { c.pix_fmt = AV_PIX_FMT_BGRA; });
  // Matroska stores raw pictures other than 4:2:0 only as Video for Windows does.
  if (!writer.Begin("allow_raw_vfw=1")) return false;
  SendPaintedPictures(writer, stream, frames, [&](int i, AVFrame& frame) {
    for (int y = 0; y < frame.height; ++y) std::fill_n(frame.data[0] + y * frame.linesize[0], 4 * frame.width, greyOf(i));
  });
  return writer.Finish();
}

// A whole file as FFmpeg's own tools decode it: from a fresh start, never positioned, the
// encoder's delay and padding dropped as the file marks them; float samples interleaved.
struct DecodedAudio {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

inline DecodedAudio DecodeWhole(const std::string& path) {
  DecodedAudio out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
  const AVCodec* decoder = nullptr;
  const int index = avformat_find_stream_info(format, nullptr) < 0
                        ? -1
                        : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  AVCodecContext* codec = index < 0 ? nullptr : avcodec_alloc_context3(decoder);
  if (codec != nullptr) codec->pkt_timebase = format->streams[index]->time_base;  // to drop the encoder's delay
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  if (codec != nullptr && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
      avcodec_open2(codec, decoder, nullptr) >= 0) {
    const auto take = [&] {
      while (avcodec_receive_frame(codec, frame) == 0) {
        const auto fmt = static_cast<AVSampleFormat>(frame->format);
        const bool planar = av_sample_fmt_is_planar(fmt) != 0;
        const int channels = frame->ch_layout.nb_channels;
        out.rate = frame->sample_rate;
        out.channels = channels;
        for (int i = 0; i < frame->nb_samples; ++i) {
          for (int ch = 0; ch < channels; ++ch) {
            const uint8_t* plane = frame->extended_data[planar ? ch : 0];
            const int at = planar ? i : i * channels + ch;
            switch (av_get_packed_sample_fmt(fmt)) {
              case AV_SAMPLE_FMT_S16:
                out.samples.push_back(reinterpret_cast<const int16_t*>(plane)[at] / 32768.0f);
                break;
              case AV_SAMPLE_FMT_S32:
                out.samples.push_back(static_cast<float>(reinterpret_cast<const int32_t*>(plane)[at] / 2147483648.0));
                break;
              case AV_SAMPLE_FMT_FLT: out.samples.push_back(reinterpret_cast<const float*>(plane)[at]); break;
              default: out.samples.push_back(static_cast<float>(reinterpret_cast<const double*>(plane)[at]));
            }
          }
        }
        av_frame_unref(frame);
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      take();
    }
    avcodec_send_packet(codec, nullptr);
    take();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return out;
}

}  // namespace kwz::test
