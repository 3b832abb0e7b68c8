#pragma once
// Inside the platform layer only: one stream of a media file opened with FFmpeg and its
// decoder, shared by the music and the video streams. Frames come out one at a time;
// damaged packets are skipped, and the end of the file drains the decoder.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/MediaFormats.h"
#include "platform/VideoBudget.h"

namespace kwz::platform {

class DescriptorIo;
class HeldRead;

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};

class MediaInput {
 public:
  MediaInput();
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  // Opens one stream of the type with its decoder: audio as music, video as a video, each
  // only from a container and with a decoder on its list (MediaFormats). No other stream
  // is probed or decoded. The name is opened once, as a regular file, and that file is
  // the one read. False with a reason (a format off the list is named). From `offset`
  // on, the bytes there are read as a file of their own, `length` of them when given
  // (DescriptorIo).
  bool Open(std::string_view path, AVMediaType type, std::string& error, int64_t offset = 0,
            std::optional<int64_t> length = std::nullopt);

  // Decodes the next frame into Frame() (the caller unreferences it). False at the end.
  bool NextFrame();
  // Bounds the packets the following NextFrame calls may read together (nothing: no
  // bound). A call that meets the bound returns false with Finished() false, to go on
  // when more are allowed.
  void AllowPackets(std::optional<int64_t> packets) { packetsAllowed_ = packets; }
  // One packet more, where there is a bound: no bound stays none.
  void AllowOneMorePacket() {
    if (packetsAllowed_) ++*packetsAllowed_;
  }
  // What AllowPackets and AllowBytes still let be read (nothing: no bound): an input that
  // takes over from this one within a period goes on with what is left.
  std::optional<int64_t> PacketsAllowed() const { return packetsAllowed_; }
  std::optional<int64_t> BytesAllowed() const;
  // Bounds the bytes of the file the following NextFrame calls may read together
  // (nothing: no bound), packets of no stream that plays included: a demuxer passes over
  // those inside one read. A call that meets it returns false with Finished() false, and
  // the next one goes on with the very read it stopped in: reads under a bound run on a
  // thread of the input's own, where the one that meets it waits (HeldRead), so that no
  // demuxer takes the stop for the end and nothing it was reading is lost, a packet
  // larger than the bound included. Without a bound, and with no read waiting, the calling
  // thread reads.
  void AllowBytes(std::optional<int64_t> bytes);
  // Moves to a time in the stream's time base (at or before it) and clears the decoder.
  // A read waiting at its bound is ended first.
  bool Seek(int64_t streamTime);
  bool Finished() const { return decoderDone_; }
  // At the end of its bytes the decoder is left as it stands, not drained: one part of a
  // chain opened alone, whose decoder the input of the rest of the chain takes over
  // (TakeDecoder), so that the sound goes on across the join as from one input that read
  // both (a decoder drained is flushed to go on, which starts it cold).
  void KeepDecoderAtEnd() { keepDecoder_ = true; }
  // Decodes on with the decoder of an input that has ended so (its own goes to that one):
  // both stream the same codec. Before this one is read.
  void TakeDecoder(MediaInput& ended) { std::swap(codec_, ended.codec_); }

  AVCodecContext* Codec() const { return codec_.get(); }
  AVFrame* Frame() const { return frame_.get(); }
  AVRational TimeBase() const { return timeBase_; }
  // The stream's first time stamp: positions count from it.
  int64_t StartTime() const { return startTime_; }
  // False when the file does not say where the stream starts (StartTime is then 0).
  bool StartKnown() const { return startKnown_; }
  // Why a video decoder was refused a picture (VideoBudget); empty when it was not.
  std::string DecoderRefusal() const;
  // Seconds; 0 when the file does not say.
  double Duration() const { return duration_; }
  // True when the file holds a stream of the type besides the one played (cover art
  // aside), whether or not it is one that plays: a video's sound.
  bool HasOtherStream(AVMediaType type) const {
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVStream* s = format_->streams[i];
      if (static_cast<int>(i) != streamIndex_ && s->codecpar->codec_type == type &&
          (s->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
        return true;
      }
    }
    return false;
  }
  // True when that length is only FFmpeg's guess from a bit rate and the file's size (an
  // MP3 without a Xing or VBRI header).
  bool DurationGuessed() const { return format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE; }
  // The bytes of the file as FFmpeg reads them. Reading them moves the demuxer: the input
  // is opened again after. A read waiting at its bound is ended first.
  AVIOContext* Bytes() {
    EndHeldRead();
    return format_->pb;
  }
  // The demuxer's short name ("mp3", "ogg", "wav", ...).
  const char* FormatName() const { return format_->iformat->name; }
  // The samples the demuxer marks to be dropped by the decoder: the encoder's delay at
  // the start and its padding at the end (an MP3's gapless information). Reads the first
  // packet and the last seconds of the stream and leaves the input there: a seek back
  // cannot restore the start (FFmpeg drops the encoder's delay only from the first packet
  // it reads from a fresh start), so the caller opens the file again to play it.
  int64_t GaplessTrim();

 private:
  // The steps of Open, in order; each false with a reason.
  bool OpenFile(const std::string& name, int64_t offset, std::optional<int64_t> length, std::string& error);
  bool OpenContainer(const std::string& name, MediaKind kind, std::string& error);
  bool FindStream(AVMediaType type, MediaKind kind, std::string& error);
  bool ReadParameters(AVMediaType type, MediaKind kind, std::string& error);
  bool OpenDecoder(MediaKind kind, std::string& error);
  bool TakeStreamFacts(std::string& error);
  // The next packet into packet_: av_read_frame's result, or nothing when the read waits
  // at the bytes allowed.
  std::optional<int> ReadPacket();
  void EndHeldRead();

  // First, so that it outlives the decoder and every frame it counts.
  std::unique_ptr<VideoBudget> budget_;
  // The file as checked, which the container reads: before it, so that it outlives it.
  std::unique_ptr<DescriptorIo> io_;
  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  std::unique_ptr<AVCodecContext, CodecCloser> codec_;
  std::unique_ptr<AVPacket, PacketCloser> packet_;
  std::unique_ptr<AVFrame, FrameCloser> frame_;
  const AVCodec* decoder_ = nullptr;  // on the kind's list, for the stream as it is
  int streamIndex_ = -1;
  AVRational timeBase_{1, 1};
  int64_t startTime_ = 0;
  bool startKnown_ = false;
  double duration_ = 0;
  bool inputDone_ = false;
  std::optional<int64_t> packetsAllowed_;
  bool decoderDone_ = false;
  bool keepDecoder_ = false;
  // Last, so that a read it holds, which uses the file, the container and the packet,
  // ends before they go.
  std::unique_ptr<HeldRead> held_;
};

}  // namespace kwz::platform
