#include "platform/MediaInput.h"

#include <fcntl.h>

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cstdarg>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/HeldRead.h"
#include "platform/ImageCodec.h"
#include "platform/MediaFormats.h"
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

// The decoder on the kind's list for a codec: FFmpeg's own choice may be another one of
// the same codec.
const AVCodec* ListedDecoder(MediaKind kind, AVCodecID id) {
  void* at = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&at)) {
    if (codec->id == id && av_codec_is_decoder(codec) && DecoderAllowed(kind, codec->name)) return codec;
  }
  return nullptr;
}

std::string TooLarge(int width, int height) {
  return "its pictures of " + std::to_string(width) + "x" + std::to_string(height) +
         " are larger than a video the engine plays (" + std::to_string(MaxVideoPixels) + " pixels)";
}

const char* KindName(MediaKind kind) { return kind == MediaKind::Music ? "music" : "video"; }

std::string ProbeMegabytes() { return std::to_string(ProbeBytes / 1'000'000); }

// A decoder the probing may not open says so at the error level, naming the whole list
// of those it may; that is the list working, not a fault, so it is not printed.
void LogUnlessRefusedDecoder(void* context, int level, const char* format, va_list args) {
  constexpr std::string_view refused = "Codec (%s) not on whitelist";
  if (format != nullptr && std::strncmp(format, refused.data(), refused.size()) == 0) return;
  av_log_default_callback(context, level, format, args);
}

// FFmpeg's messages are process-wide: they are routed once, at the first open.
void RouteFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(LogUnlessRefusedDecoder);
  });
}

// The demuxer FFmpeg would choose for the file, found from its first bytes alone (at
// most FFmpeg's probe buffer, 1 MiB). Null with a reason when the file cannot be read or
// is of no format FFmpeg knows. The reader is left at the start.
const AVInputFormat* ProbeContainer(AVIOContext* io, const std::string& name, std::string& error) {
  const AVInputFormat* format = nullptr;
  const int r = av_probe_input_buffer2(io, &format, name.c_str(), nullptr, 0, 0);
  if (r < 0 || format == nullptr) {
    error = "cannot open " + name + ": " + AvError(r < 0 ? r : AVERROR_INVALIDDATA);
    return nullptr;
  }
  return format;
}

// Why a container is refused: empty when it is on the kind's list.
std::string GateRefusal(MediaKind kind, const AVInputFormat& container) {
  if (ContainerAllowed(kind, container.name)) return {};
  return std::string(container.long_name != nullptr ? container.long_name : container.name) + " (" +
         container.name + ") is not a " + KindName(kind) + " format the engine plays; it plays " +
         ContainerNames(kind);
}

std::string UnlistedCodec(MediaKind kind, AVCodecID id) {
  return std::string("its ") + avcodec_get_name(id) + " stream is not a " + KindName(kind) + " codec the engine plays";
}

// The demuxers on the lists read their own file only: any other file FFmpeg would open
// on its own (a playlist's entry, a reference) is refused.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// Whether a stream of the type (not cover art) has a decoder on the kind's list.
bool Playable(const AVStream& s, AVMediaType type, MediaKind kind) {
  return s.codecpar->codec_type == type && (s.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0 &&
         ListedDecoder(kind, s.codecpar->codec_id) != nullptr;
}

// Playable, and for a picture stream, of a size the header gives.
bool Described(const AVStream& s, AVMediaType type, MediaKind kind) {
  return Playable(s, type, kind) && (type != AVMEDIA_TYPE_VIDEO || (s.codecpar->width > 0 && s.codecpar->height > 0));
}

// A container whose header need not declare its streams (an MPEG program stream declares
// none, and an MPEG transport stream gives no picture size) is read, packet by packet and
// each dropped at once, until the first packet of a stream of the type that plays or
// ProbeBytes; then it goes back to its start. Only the demuxer and the parsers see those
// bytes: no decoder is opened. The picture size the stream's parser has read by then
// stands for the header's, to be checked as a header's is.
bool SearchStreams(AVFormatContext& format, DescriptorIo& io, AVMediaType type, MediaKind kind, std::string& error) {
  const auto described = [&] {
    return std::any_of(format.streams, format.streams + format.nb_streams,
                       [&](const AVStream* s) { return Described(*s, type, kind); });
  };
  if ((format.ctx_flags & AVFMTCTX_NOHEADER) == 0 || described()) return true;
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  if (!packet) {
    error = "out of memory";
    return false;
  }
  // Counted at the input: the demuxer passes over packets of no stream it knows inside
  // one read, so a file of nothing else would be read whole in one call.
  io.StopAfter(ProbeBytes - io.BytesRead());
  bool found = false;
  while (!found && av_read_frame(&format, packet.get()) >= 0) {
    AVStream& s = *format.streams[packet->stream_index];
    av_packet_unref(packet.get());
    const AVCodecParserContext* parser = av_stream_get_parser(&s);
    if (Playable(s, type, kind) && parser != nullptr && s.codecpar->width == 0 && s.codecpar->height == 0) {
      s.codecpar->width = parser->width;
      s.codecpar->height = parser->height;
    }
    found = Described(s, type, kind);
  }
  const bool stopped = io.Stopped();
  io.Resume();
  if (!found && stopped) {
    error = "read " + ProbeMegabytes() + " MB without finding a stream it plays as " + KindName(kind);
    return false;
  }
  if (av_seek_frame(&format, -1, 0, AVSEEK_FLAG_BYTE) < 0) {
    error = "cannot go back to the start of the file";
    return false;
  }
  return true;
}

// The stream that plays, chosen from what the header says before anything is probed:
// the first of the type (the one marked default, if any) whose codec has a decoder on the
// list. Cover art is a picture, never the video. -1 when there is none, with a reason.
int ChooseStream(const AVFormatContext& format, AVMediaType type, MediaKind kind, const AVCodec*& decoder,
                 std::string& error) {
  int chosen = -1;
  AVCodecID unlisted = AV_CODEC_ID_NONE;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream* s = format.streams[i];
    if (s->codecpar->codec_type != type || (s->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) continue;
    const AVCodec* listed = ListedDecoder(kind, s->codecpar->codec_id);
    if (listed == nullptr) {
      unlisted = s->codecpar->codec_id;
      continue;
    }
    const bool preferred = (s->disposition & AV_DISPOSITION_DEFAULT) != 0 &&
                           (chosen < 0 || (format.streams[chosen]->disposition & AV_DISPOSITION_DEFAULT) == 0);
    if (chosen < 0 || preferred) {
      chosen = static_cast<int>(i);
      decoder = listed;
    }
  }
  if (chosen < 0) {
    error = unlisted != AV_CODEC_ID_NONE
                ? UnlistedCodec(kind, unlisted)
                : std::string(type == AVMEDIA_TYPE_AUDIO ? "no decodable audio stream" : "no decodable video stream");
  }
  return chosen;
}

}  // namespace

MediaInput::MediaInput() = default;
MediaInput::~MediaInput() {
  // A read held ends while the file, the container and the packet it uses are there.
  held_.reset();
  if (io_) io_->HoldAtBound(nullptr);
}

bool MediaInput::Open(std::string_view path, AVMediaType type, std::string& error, int64_t offset,
                      std::optional<int64_t> length) {
  RouteFfmpegLog();
  const MediaKind kind = type == AVMEDIA_TYPE_AUDIO ? MediaKind::Music : MediaKind::Video;
  // Always a file on disk: a name is never taken for another of FFmpeg's protocols.
  const std::string name = ResolvePath(path).string();
  return OpenFile(name, offset, length, error) && OpenContainer(name, kind, error) && FindStream(type, kind, error) &&
         ReadParameters(type, kind, error) && OpenDecoder(kind, error) && TakeStreamFacts(error);
}

// The name is opened once, without waiting on what lies there (a named pipe would hold
// FFmpeg's own open for good), and FFmpeg reads that descriptor: the file checked is the
// file read, whatever the name is given to meanwhile.
bool MediaInput::OpenFile(const std::string& name, int64_t offset, std::optional<int64_t> length,
                          std::string& error) {
  FileDescriptor fd = OpenRegularFile(name.c_str(), O_RDONLY);
  if (!fd) {
    error = "cannot open " + name + ": " + FileErrorText(errno);
    return false;
  }
  io_ = std::make_unique<DescriptorIo>(std::move(fd), offset, length);
  if (io_->Context() == nullptr) {
    error = "out of memory";
    return false;
  }
  held_ = std::make_unique<HeldRead>([this] { return av_read_frame(format_.get(), packet_.get()); });
  io_->HoldAtBound(held_.get());
  return true;
}

// The gate: the container is named from the file's first bytes, and only one on the
// kind's list reads any more of it.
bool MediaInput::OpenContainer(const std::string& name, MediaKind kind, std::string& error) {
  const AVInputFormat* container = ProbeContainer(io_->Context(), name, error);
  if (container == nullptr) return false;
  if (error = GateRefusal(kind, *container); !error.empty()) return false;
  AVFormatContext* raw = avformat_alloc_context();
  if (raw == nullptr) {
    error = "out of memory";
    return false;
  }
  // The same lists again for FFmpeg itself, so that nothing it opens on its own (a
  // nested demuxer, a decoder while probing) is off them.
  raw->format_whitelist = av_strdup(ContainerList(kind).c_str());
  raw->codec_whitelist = av_strdup(DecoderList(kind).c_str());
  raw->pb = io_->Context();
  raw->io_open = RefuseOtherFiles;
  raw->probesize = ProbeBytes;
  const int r = avformat_open_input(&raw, name.c_str(), container, nullptr);  // frees raw on failure
  if (r < 0) {
    error = "cannot open " + name + ": " + AvError(r);
    return false;
  }
  format_.reset(raw);
  return true;
}

// One stream: the demuxer drops every other stream's packets, so nothing else is probed,
// decoded or held.
bool MediaInput::FindStream(AVMediaType type, MediaKind kind, std::string& error) {
  AVFormatContext& format = *format_;
  if (!SearchStreams(format, *io_, type, kind, error)) return false;
  streamIndex_ = ChooseStream(format, type, kind, decoder_, error);
  if (streamIndex_ < 0) return false;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    if (static_cast<int>(i) != streamIndex_) format.streams[i]->discard = AVDISCARD_ALL;
  }
  return true;
}

bool MediaInput::ReadParameters(AVMediaType type, MediaKind kind, std::string& error) {
  AVFormatContext& format = *format_;
  const AVStream& stream = *format.streams[streamIndex_];
  if (type != AVMEDIA_TYPE_AUDIO) {
    // A video is not probed at all: its header (or, where no header says, its parser by
    // its first packet) gives what the decoder needs, and the decoder opened next, with
    // its limits, is the only one that ever sees a picture.
    const AVCodecParameters* p = stream.codecpar;
    if (int64_t{p->width} * p->height > MaxVideoPixels) {
      error = TooLarge(p->width, p->height);
      return false;
    }
    return true;
  }
  // The probing finds an MP3's length and a stream's start. It may open the chosen
  // decoder only, for this stream and for any stream that appears while it reads.
  av_freep(&format.codec_whitelist);
  format.codec_whitelist = av_strdup(decoder_->name);
  // FFmpeg waits for every stream's parameters and first time stamps, discarded ones too,
  // holding each packet it reads meanwhile: a declared track that holds nothing would keep
  // it reading (and holding) to its limit. The other streams are shown to it as data,
  // which it does not wait for, and shown as they are again after.
  std::vector<std::pair<AVMediaType, AVCodecID>> others(format.nb_streams);
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    AVCodecParameters& p = *format.streams[i]->codecpar;
    others[i] = {p.codec_type, p.codec_id};
    if (static_cast<int>(i) != streamIndex_) {
      p.codec_type = AVMEDIA_TYPE_DATA;
      p.codec_id = AV_CODEC_ID_NONE;
    }
  }
  // Where the header need not declare every stream, FFmpeg reads on for more until its
  // limits (seconds of the file) when all it knows of is probed: the stream that plays
  // was chosen, so it stops once that one is.
  const int contextFlags = format.ctx_flags;
  format.ctx_flags &= ~AVFMTCTX_NOHEADER;
  // FFmpeg's own limit counts the bytes of the packets it keeps; the input counts every
  // byte it reads, of the start and of the end (an MPEG stream's last time stamps).
  io_->StopAfter(ProbeBytes);
  const int r = avformat_find_stream_info(&format, nullptr);
  const bool stopped = io_->Stopped();
  io_->Resume();
  format.ctx_flags = contextFlags;
  for (unsigned i = 0; i < format.nb_streams && i < others.size(); ++i) {
    if (static_cast<int>(i) == streamIndex_) continue;
    format.streams[i]->codecpar->codec_type = others[i].first;
    format.streams[i]->codecpar->codec_id = others[i].second;
  }
  const AVCodecParameters& found = *stream.codecpar;
  if (stopped && (found.codec_id == AV_CODEC_ID_NONE || found.sample_rate <= 0 || found.ch_layout.nb_channels <= 0)) {
    error = "read " + ProbeMegabytes() + " MB without learning what its sound stream is";
    return false;
  }
  if (r < 0) {
    error = "cannot read stream info: " + AvError(r);
    return false;
  }
  // What the stream is may differ from what its header said (MPEG-TS and the MP3 reader
  // call MP2 MP3 until its frames are read): the decoder is the listed one for what it is.
  decoder_ = ListedDecoder(kind, stream.codecpar->codec_id);
  if (decoder_ == nullptr) {
    error = UnlistedCodec(kind, stream.codecpar->codec_id);
    return false;
  }
  return true;
}

bool MediaInput::OpenDecoder(MediaKind kind, std::string& error) {
  const AVStream& stream = *format_->streams[streamIndex_];
  codec_.reset(avcodec_alloc_context3(decoder_));
  if (codec_) {
    // A larger picture is refused before it is allocated.
    codec_->max_pixels = kind == MediaKind::Video ? MaxVideoPixels : MaxImagePixels;
    if (kind == MediaKind::Video) {
      // One decoding thread: each thread holds a picture of its own, and the budget
      // counts what the decoder keeps.
      codec_->thread_count = 1;
      budget_ = std::make_unique<VideoBudget>();
      budget_->Attach(*codec_);
    }
    // Lets the decoder move a frame's time stamp past the encoder's delay it drops (an
    // MP3's, Opus's), so that the first frame too is stamped where its first sample plays;
    // without it that frame lies a whole delay early for whatever places frames by their
    // stamps (a seek's anchor, a video's sound).
    codec_->pkt_timebase = stream.time_base;
  }
  if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream.codecpar) < 0 ||
      avcodec_open2(codec_.get(), decoder_, nullptr) < 0) {
    error = "cannot open the decoder";
    return false;
  }
  return true;
}

bool MediaInput::TakeStreamFacts(std::string& error) {
  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!packet_ || !frame_) {
    error = "out of memory";
    return false;
  }
  const AVFormatContext& format = *format_;
  const AVStream& stream = *format.streams[streamIndex_];
  timeBase_ = stream.time_base;
  startKnown_ = stream.start_time != AV_NOPTS_VALUE;
  startTime_ = startKnown_ ? stream.start_time : 0;
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
    duration_ = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  } else if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
    duration_ = static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  return true;
}

std::string MediaInput::DecoderRefusal() const {
  if (!budget_) return {};
  // A picture size found only in the stream itself is refused by the decoder (max_pixels)
  // after it has taken the size.
  if (codec_ && int64_t{codec_->width} * codec_->height > MaxVideoPixels) {
    return TooLarge(codec_->width, codec_->height);
  }
  return budget_->Refusal();
}

int64_t MediaInput::GaplessTrim() {
  // The tail is read from this far before the end; a packet holds well under a second.
  constexpr double kTailSeconds = 2.0;
  constexpr int kMaxPackets = 4096;
  EndHeldRead();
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
  return delay + padding;
}

bool MediaInput::NextFrame() {
  while (!decoderDone_) {
    const int r = avcodec_receive_frame(codec_.get(), frame_.get());
    if (r == 0) return true;
    // The end, or the drained decoder failing. A damaged packet may also fail here rather
    // than when it is sent (the decoder has logged why): the packet is gone and the
    // stream goes on with the next one, so every pass of this loop still reads a packet.
    if (r == AVERROR_EOF || inputDone_) {
      decoderDone_ = true;
      break;
    }
    if (packetsAllowed_ == 0) return false;
    if (packetsAllowed_) --*packetsAllowed_;
    const std::optional<int> read = ReadPacket();
    // The bytes allowed are spent: not the end, the next call reads on.
    if (!read) return false;
    if (*read < 0) {
      // Read on this thread (no thread could be made), the bound met as an end.
      if (io_->Stopped()) {
        io_->Resume();
        return false;
      }
      inputDone_ = true;
      if (keepDecoder_) {
        decoderDone_ = true;
        break;
      }
      avcodec_send_packet(codec_.get(), nullptr);  // drain what the decoder holds
      continue;
    }
    // A damaged packet is refused by the decoder; the stream goes on with the next one.
    if (packet_->stream_index == streamIndex_) avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
  }
  return false;
}

std::optional<int> MediaInput::ReadPacket() {
  // Seeks and opens, and reads with no bound, stay on the calling thread with their costs.
  if (io_->Bounded() || held_->Holding()) {
    int result = 0;
    switch (held_->Run(result)) {
      case HeldRead::Ran::Done: return result;
      case HeldRead::Ran::Held: return std::nullopt;
      case HeldRead::Ran::NoThread: break;
    }
  }
  return av_read_frame(format_.get(), packet_.get());
}

void MediaInput::EndHeldRead() {
  if (!held_ || !held_->Holding()) return;
  held_->End();
  // What it read up to the end it met is left behind: what reads next moves the demuxer,
  // and the end it may keep (Matroska's) is lifted.
  av_packet_unref(packet_.get());
  io_->LiftEnd();
}

void MediaInput::AllowBytes(std::optional<int64_t> bytes) { io_->StopAfter(bytes); }

std::optional<int64_t> MediaInput::BytesAllowed() const { return io_->BytesAllowed(); }

bool MediaInput::Seek(int64_t streamTime) {
  EndHeldRead();
  if (av_seek_frame(format_.get(), streamIndex_, streamTime, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(format_.get(), streamIndex_, streamTime, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
    return false;
  }
  avcodec_flush_buffers(codec_.get());
  inputDone_ = decoderDone_ = false;
  return true;
}

}  // namespace kwz::platform
