#include "platform/MusicStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/MixKernel.h"
#include "platform/Paths.h"

namespace kwz::platform {

namespace {

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrCloser {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Decoded frames kept before the play position are dropped in blocks of this many.
constexpr int64_t CompactFrames = 8192;

}  // namespace

struct MusicDecoder {
  std::mutex mutex;
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<SwrContext, SwrCloser> swr;
  std::unique_ptr<AVPacket, PacketCloser> packet;
  std::unique_ptr<AVFrame, FrameCloser> frame;
  int streamIndex = -1;
  AVRational timeBase{1, 1};
  int64_t startPts = 0;
  int channels = 2;  // of the decoded output: 1 or 2
  int sampleRate = 0;
  double duration = 0;

  // Decoded frames from the absolute frame bufferStart on; pos is relative to it.
  std::vector<float> buffer;
  int64_t bufferStart = 0;
  uint64_t pos = 0;
  bool anchorPending = false;  // after a seek: place the next decoded frame by its time
  int64_t seekTarget = 0;
  bool inputDone = false;
  bool decoderDone = false;
  bool ended = false;

  bool running = false;
  double rate = 1.0;
  int32_t volume = 0;
  int32_t balance = 0;
  StereoGain gain;

  int64_t Buffered() const { return static_cast<int64_t>(buffer.size()) / channels; }

  void UpdateGains() { gain = GainsFor(volume, balance); }

  // Converts the current frame and appends it; frames of another shape are skipped.
  void AppendFrame() {
    AVFrame* f = frame.get();
    if (f->sample_rate != sampleRate || f->format != codec->sample_fmt || f->nb_samples <= 0 ||
        f->ch_layout.nb_channels != codec->ch_layout.nb_channels) {
      return;
    }
    const int room = swr_get_out_samples(swr.get(), f->nb_samples);
    if (room <= 0) return;
    const size_t old = buffer.size();
    buffer.resize(old + static_cast<size_t>(room) * channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(buffer.data() + old);
    const int got = swr_convert(swr.get(), &dst, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    buffer.resize(old + static_cast<size_t>(std::max(got, 0)) * channels);
    if (!anchorPending) return;
    // After a seek the demuxer lands at or before the target: trim up to it exactly.
    int64_t start = seekTarget;
    if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
      start = av_rescale_q(f->best_effort_timestamp - startPts, timeBase, AVRational{1, sampleRate});
    }
    const int64_t drop = std::clamp<int64_t>(seekTarget - start, 0, Buffered());
    buffer.erase(buffer.begin(), buffer.begin() + drop * channels);
    bufferStart = start + drop;
    // A frame wholly before the target leaves the buffer empty: the next one anchors.
    if (Buffered() > 0) anchorPending = false;
  }

  // Decodes until at least one more frame is buffered; false at the end of the stream.
  bool DecodeMore() {
    const int64_t before = Buffered();
    while (!decoderDone) {
      const int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == 0) {
        AppendFrame();
        av_frame_unref(frame.get());
        if (Buffered() > before) return true;
        continue;
      }
      if (r != AVERROR(EAGAIN)) {
        decoderDone = true;  // the end, or a decoder that cannot go on
        break;
      }
      if (inputDone) {
        decoderDone = true;
        break;
      }
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        inputDone = true;
        avcodec_send_packet(codec.get(), nullptr);  // drain what the decoder holds
        continue;
      }
      if (packet->stream_index == streamIndex) {
        // A damaged packet is skipped; the stream goes on with the next one.
        avcodec_send_packet(codec.get(), packet.get());
      }
      av_packet_unref(packet.get());
    }
    return Buffered() > before;
  }

  bool SeekLocked(double seconds) {
    if (duration > 0) seconds = std::min(seconds, duration);
    seconds = std::max(seconds, 0.0);
    const int64_t target = std::llround(seconds * sampleRate);
    const int64_t ts = av_rescale_q(target, AVRational{1, sampleRate}, timeBase) + startPts;
    if (av_seek_frame(format.get(), streamIndex, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(format.get(), streamIndex, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
      return false;
    }
    avcodec_flush_buffers(codec.get());
    buffer.clear();
    pos = 0;
    bufferStart = target;
    seekTarget = target;
    anchorPending = true;
    inputDone = decoderDone = ended = false;
    return true;
  }

  void Mix(float* out, int32_t frames, int32_t outputRate) {
    if (!running || ended) return;
    const uint64_t step = FixedStep(sampleRate * rate, outputRate);
    int32_t done = 0;
    while (done < frames) {
      const int64_t available = Buffered();
      const int32_t n = FramesBeforeEdge(pos, step, available, frames - done);
      if (n > 0) {
        float* o = out + 2 * done;
        pos = channels == 1 ? MixLinear<1>(buffer.data(), pos, step, o, n, gain.left, gain.right)
                            : MixLinear<2>(buffer.data(), pos, step, o, n, gain.left, gain.right);
        done += n;
        continue;
      }
      if (!DecodeMore()) {
        // Nothing more to decode: the last frame is held for its own length, then the end.
        const float* last = buffer.data() + (available - 1) * channels;
        for (; done < frames && available > 0 && static_cast<int64_t>(pos >> FixedShift) < available; ++done) {
          out[2 * done] += last[0] * gain.left;
          out[2 * done + 1] += last[channels - 1] * gain.right;
          pos += step;
        }
        pos = static_cast<uint64_t>(available) << FixedShift;
        ended = true;
        break;
      }
    }
    const int64_t played = static_cast<int64_t>(pos >> FixedShift);
    if (played > CompactFrames && played <= Buffered()) {
      buffer.erase(buffer.begin(), buffer.begin() + played * channels);
      bufferStart += played;
      pos -= static_cast<uint64_t>(played) << FixedShift;
    }
  }
};

std::shared_ptr<MusicStream> MusicStream::Open(std::string_view path, Mixer& mixer, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  auto d = std::make_unique<MusicDecoder>();
  const std::string file = ResolvePath(path).string();
  AVFormatContext* raw = nullptr;
  int r = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = "cannot open " + file + ": " + AvError(r);
    return nullptr;
  }
  d->format.reset(raw);
  if ((r = avformat_find_stream_info(raw, nullptr)) < 0) {
    error = "cannot read stream info: " + AvError(r);
    return nullptr;
  }
  const AVCodec* decoder = nullptr;
  d->streamIndex = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (d->streamIndex < 0 || decoder == nullptr) {
    error = "no decodable audio stream";
    return nullptr;
  }
  AVStream* stream = raw->streams[d->streamIndex];
  d->codec.reset(avcodec_alloc_context3(decoder));
  if (!d->codec || avcodec_parameters_to_context(d->codec.get(), stream->codecpar) < 0 ||
      avcodec_open2(d->codec.get(), decoder, nullptr) < 0) {
    error = "cannot open the audio decoder";
    return nullptr;
  }
  AVCodecContext* c = d->codec.get();
  const int inChannels = c->ch_layout.nb_channels;
  if (c->sample_rate < 1 || c->sample_rate > 768000 || inChannels < 1 || inChannels > 64) {
    error = "unsupported audio format";
    return nullptr;
  }
  d->sampleRate = c->sample_rate;
  d->channels = inChannels == 1 ? 1 : 2;
  AVChannelLayout inLayout{};
  if (c->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inLayout, inChannels);
  } else {
    av_channel_layout_copy(&inLayout, &c->ch_layout);
  }
  AVChannelLayout outLayout{};
  av_channel_layout_default(&outLayout, d->channels);
  SwrContext* swr = nullptr;
  r = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, d->sampleRate, &inLayout, c->sample_fmt,
                          d->sampleRate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  d->swr.reset(swr);
  if (r < 0 || swr_init(swr) < 0) {
    error = "cannot convert the audio format";
    return nullptr;
  }
  d->packet.reset(av_packet_alloc());
  d->frame.reset(av_frame_alloc());
  if (!d->packet || !d->frame) {
    error = "out of memory";
    return nullptr;
  }
  d->timeBase = stream->time_base;
  d->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    d->duration = stream->duration * av_q2d(stream->time_base);
  } else if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
    d->duration = static_cast<double>(raw->duration) / AV_TIME_BASE;
  }
  auto music = std::make_shared<MusicStream>(std::move(d));
  music->source_ = mixer.AddSource(music.get());
  return music;
}

MusicStream::MusicStream(std::unique_ptr<MusicDecoder> decoder) : decoder_(std::move(decoder)) {}

// The source handle is released first, so the mixer stops pulling before the decoder goes.
MusicStream::~MusicStream() { source_.Reset(); }

void MusicStream::Run() {
  std::lock_guard lock(decoder_->mutex);
  decoder_->running = true;
}

void MusicStream::Pause() {
  std::lock_guard lock(decoder_->mutex);
  decoder_->running = false;
}

void MusicStream::Stop() {
  std::lock_guard lock(decoder_->mutex);
  decoder_->running = false;
  decoder_->SeekLocked(0);
}

bool MusicStream::Running() const {
  std::lock_guard lock(decoder_->mutex);
  return decoder_->running;
}

double MusicStream::Duration() const { return decoder_->duration; }

double MusicStream::Position() const {
  std::lock_guard lock(decoder_->mutex);
  const MusicDecoder& d = *decoder_;
  const double frames = static_cast<double>(d.bufferStart) + static_cast<double>(d.pos) / static_cast<double>(FixedOne);
  return frames / d.sampleRate;
}

bool MusicStream::Seek(double seconds) {
  std::lock_guard lock(decoder_->mutex);
  return decoder_->SeekLocked(seconds);
}

bool MusicStream::Ended() const {
  std::lock_guard lock(decoder_->mutex);
  return decoder_->ended;
}

void MusicStream::SetRate(double rate) {
  if (!(rate > 0)) return;
  std::lock_guard lock(decoder_->mutex);
  decoder_->rate = std::clamp(rate, 1.0 / 16, 16.0);
}

double MusicStream::Rate() const {
  std::lock_guard lock(decoder_->mutex);
  return decoder_->rate;
}

void MusicStream::SetVolume(int32_t level) {
  std::lock_guard lock(decoder_->mutex);
  decoder_->volume = std::clamp(level, -10000, 0);
  decoder_->UpdateGains();
}

void MusicStream::SetBalance(int32_t balance) {
  std::lock_guard lock(decoder_->mutex);
  decoder_->balance = std::clamp(balance, -10000, 10000);
  decoder_->UpdateGains();
}

void MusicStream::MixInto(float* out, int32_t frames, int32_t outputRate) {
  std::lock_guard lock(decoder_->mutex);
  decoder_->Mix(out, frames, outputRate);
}

}  // namespace kwz::platform
