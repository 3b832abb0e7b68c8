#include "platform/VideoStream.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "platform/FrameScaler.h"
#include "platform/ImageCodec.h"
#include "platform/MediaInput.h"

namespace kwz::platform {

namespace {

// The most pictures one Advance decodes. A file may stamp thousands of pictures with one
// time (6,000 pictures of 2048x1152 at 0 took 22 s to decode): decoding every picture
// that is due before returning would hold the frame, its skip keys and its end check
// that long. Past this many the picture shown is the last one decoded and the rest
// follow at the next calls, so a call costs a few pictures whatever the stamps say.
// Played in time a video needs one picture a call or fewer (the player calls every 10 ms).
constexpr int MaxPicturesPerAdvance = 4;

// The most bytes of the file one picture may cost to read. The demuxer passes over
// packets of streams that do not show (a program stream's private streams, the sound)
// inside one read, which no picture count sees: 100 MB of them held one step for 0.3-0.4 s.
// Past this the step ends, as one behind, and the next goes on with the very read it
// stopped in (MediaInput::AllowBytes), a picture larger than this too (a raw one of
// 2048x1152 in BGRA is 9.4 MB): nothing is lost.
constexpr int64_t BytesPerPicture = 8'000'000;

}  // namespace

struct VideoDecoder {
  MediaInput input;
  FrameScaler scaler;
  int32_t maxWidth = 0, maxHeight = 0;  // the size the pictures show at
  int32_t width = 0, height = 0;        // of the pictures handed out: set by the first frame

  Image picture;
  Image next;  // decoded, waiting for its time
  double nextTime = 0;
  bool haveNext = false;
  // The last Advance stopped at its limit with pictures still due.
  bool behind = false;
  // The last DecodeNext stopped at its bytes, before the end.
  bool stopped = false;
  int64_t decoded = 0;
  // The time stamp of the start: the stream's own, or its first picture's when the file
  // does not say (a video is not probed for it).
  int64_t origin = AV_NOPTS_VALUE;
  // The pictures' clock, in seconds from the start: the last picture's time, one
  // picture's time (0: not known yet), and how far the stamps after a jump forward have
  // been moved back.
  double lastTime = 0;
  double frameTime = 0;
  bool lastStamped = false;
  double jumped = 0;
  // The next picture's stamp lies further ahead of the last picture than the streams'
  // start gap: it waits for it while a sound vouches for it (see Advance), and otherwise
  // shows one picture's time after the last (nextTime). The stamp, as moved by `jumped`.
  bool nextJumps = false;
  double nextStamp = 0;

  // Decodes the next picture into `next`; false at the end of the stream, or when
  // `budget` frames have been decoded (odd frames that are skipped count too), or when
  // BytesPerPicture have been read for it (stopped is then set).
  bool DecodeNext(int& budget, std::optional<int64_t> bytes = BytesPerPicture) {
    input.AllowBytes(bytes);
    bool ok = false;
    while (!ok && budget > 0 && input.NextFrame()) {
      --budget;
      ok = Convert();
      av_frame_unref(input.Frame());
    }
    stopped = !ok && budget > 0 && !input.Finished();
    input.AllowBytes(std::nullopt);
    return ok;
  }

  // Scales the decoded frame into `next`; odd frames are skipped.
  bool Convert() {
    AVFrame* f = input.Frame();
    if (!WithinPictureLimits(f->width, f->height)) return false;
    // The first frame's size, no larger than the pictures show: later frames of another
    // size are scaled to it.
    const int32_t w = width > 0 ? width : std::min(f->width, maxWidth);
    const int32_t h = height > 0 ? height : std::min(f->height, maxHeight);
    if (next.Width() != w || next.Height() != h) next = Image(w, h);
    if (!scaler.Scale(*f, next)) return false;
    width = w;
    height = h;
    const int64_t pts = f->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE && origin == AV_NOPTS_VALUE) origin = input.StartKnown() ? input.StartTime() : pts;
    nextTime = Place(pts != AV_NOPTS_VALUE
                         ? std::optional(static_cast<double>(pts - origin) * av_q2d(input.TimeBase()))
                         : std::nullopt);
    ++decoded;
    haveNext = true;
    return true;
  }

  // The time the next picture shows, from its stamp (none: the file gives it none). A
  // picture shows after the one before it: a stamp behind that one's (the program stream
  // reader gives a picture whose headers straddle two packets the next packet's stamp,
  // and one read before the stream's first B-picture its decoding time; joined files
  // start their stamps again) is misplaced and shows one picture's time after the one
  // before. So does a jump forward further than the streams' start gap, unless a sound
  // vouches for it (Resolve): a wrapped clock or a stray stamp is damage, not a wait, and
  // the stamps after it count on from there. Pictures that share one stamp all fall due
  // at once.
  double Place(std::optional<double> stamp) {
    const AVRational rate = input.Codec()->framerate;
    if (rate.num > 0 && rate.den > 0) frameTime = av_q2d(av_inv_q(rate));
    nextJumps = false;
    if (decoded == 0) {
      lastStamped = stamp.has_value();
      return lastTime = stamp.value_or(0);
    }
    double time = lastTime + Step();
    bool placed = false;  // by its own stamp
    if (stamp) {
      const double stamped = *stamp + jumped;
      if (stamped - lastTime > MaxStampGap) {
        nextJumps = true;
        nextStamp = stamped;
        return time;  // until Resolve says
      }
      if (stamped >= lastTime) {
        // Without a rate from the decoder, one picture's time is the shortest step seen.
        const double seen = stamped - lastTime;
        if (lastStamped && seen > 0 && (rate.num <= 0 || rate.den <= 0) && (frameTime <= 0 || seen < frameTime)) {
          frameTime = seen;
        }
        time = stamped;
        placed = true;
      }
    }
    lastStamped = placed;
    return lastTime = time;
  }

  double Step() const { return frameTime > 0 ? frameTime : 1.0 / 25; }

  // The time of a next picture whose stamp jumps, at `seconds`. While a sound plays,
  // whose stamps lie soundLead ahead of the pictures' clock, it vouches for the stamp:
  // the picture waits for the sound's stamps to reach it (a title card held on purpose
  // shows until the picture after it is due; where the sound's stamps jump with the
  // pictures', that is at once). Without one it is damage: the picture shows one
  // picture's time after the last, or at once where a sound vouched for it until now.
  // Settled when it shows: the stamps after it count on from its time.
  void Resolve(double seconds, std::optional<double> soundLead) {
    if (!nextJumps) return;
    const double damaged = std::max(lastTime + Step(), std::min(seconds, nextStamp));
    nextTime = soundLead ? std::max(nextStamp - *soundLead, damaged) : damaged;
    if (nextTime > seconds) return;
    jumped += nextTime - nextStamp;
    lastStamped = soundLead.has_value();
    lastTime = nextTime;
    nextJumps = false;
  }
};

std::unique_ptr<VideoStream> VideoStream::Open(std::string_view path, int32_t maxWidth, int32_t maxHeight,
                                               std::string& error) {
  if (!WithinPictureLimits(maxWidth, maxHeight)) {
    error = "unsupported picture size";
    return nullptr;
  }
  auto d = std::make_unique<VideoDecoder>();
  if (!d->input.Open(path, AVMEDIA_TYPE_VIDEO, error)) return nullptr;
  // The size the file claims was only checked (MediaInput): nothing is allocated for it
  // before a frame of it has been decoded, and a file that claims a size and holds no
  // frame costs nothing.
  d->maxWidth = maxWidth;
  d->maxHeight = maxHeight;
  // The first picture is looked for as far as the file goes.
  int unbounded = std::numeric_limits<int>::max();
  if (!d->DecodeNext(unbounded, std::nullopt)) {
    error = d->input.DecoderRefusal();
    if (error.empty()) error = "no picture decodes";
    return nullptr;
  }
  d->picture = Image(d->width, d->height, 0xFF000000u);
  return std::make_unique<VideoStream>(std::move(d));
}

VideoStream::VideoStream(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}
VideoStream::~VideoStream() = default;

int32_t VideoStream::Width() const { return decoder_->width; }
int32_t VideoStream::Height() const { return decoder_->height; }
double VideoStream::Duration() const { return decoder_->input.Duration(); }
bool VideoStream::HasSound() const { return decoder_->input.HasOtherStream(AVMEDIA_TYPE_AUDIO); }

std::optional<double> VideoStream::StartSeconds() const {
  const VideoDecoder& d = *decoder_;
  if (d.origin == AV_NOPTS_VALUE) return std::nullopt;
  return static_cast<double>(d.origin) * av_q2d(d.input.TimeBase());
}

const Image& VideoStream::Picture() const { return decoder_->picture; }
bool VideoStream::Ended() const { return decoder_->input.Finished() && !decoder_->haveNext; }
bool VideoStream::Behind() const { return decoder_->behind; }

bool VideoStream::Advance(double seconds, std::optional<double> soundLead) {
  VideoDecoder& d = *decoder_;
  bool changed = false;
  int budget = MaxPicturesPerAdvance;
  while (true) {
    if (!d.haveNext && !d.DecodeNext(budget)) break;
    d.Resolve(seconds, soundLead);
    // The first picture shows from the start, whatever its time stamp.
    if (d.nextTime > seconds && (changed || d.decoded > 1)) break;
    std::swap(d.picture, d.next);
    d.haveNext = false;
    changed = true;
    if (d.nextTime > seconds) break;
  }
  d.behind = (budget <= 0 || d.stopped) && !(d.haveNext && d.nextTime > seconds);
  return changed;
}

bool VideoStream::Rewind() {
  VideoDecoder& d = *decoder_;
  if (!d.input.Seek(d.input.StartTime())) return false;
  d.haveNext = false;
  d.behind = false;
  d.decoded = 0;
  d.lastTime = 0;
  d.jumped = 0;
  d.nextJumps = false;
  return true;
}

}  // namespace kwz::platform
