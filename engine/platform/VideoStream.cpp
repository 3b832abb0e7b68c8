#include "platform/VideoStream.h"

#include <utility>

#include "platform/FrameScaler.h"
#include "platform/MediaInput.h"

namespace kwz::platform {

struct VideoDecoder {
  MediaInput input;
  FrameScaler scaler;
  int32_t width = 0, height = 0;

  Image picture;
  Image next;  // decoded, waiting for its time
  double nextTime = 0;
  bool haveNext = false;
  int64_t decoded = 0;

  // Decodes the next picture into `next`; false at the end of the stream.
  bool DecodeNext() {
    while (input.NextFrame()) {
      const bool ok = Convert();
      av_frame_unref(input.Frame());
      if (ok) return true;
    }
    return false;
  }

  // Scales the decoded frame into `next` at the stream's own size; odd frames are skipped.
  bool Convert() {
    AVFrame* f = input.Frame();
    if (f->width <= 0 || f->height <= 0 || f->width > VideoStream::MaxSide || f->height > VideoStream::MaxSide) {
      return false;
    }
    if (next.Width() != width || next.Height() != height) next = Image(width, height);
    if (!scaler.Scale(*f, next)) return false;
    const AVRational rate = input.Codec()->framerate;
    const double frameSeconds = rate.num > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
    const int64_t pts = f->best_effort_timestamp;
    nextTime = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - input.StartTime()) * av_q2d(input.TimeBase())
                                     : static_cast<double>(decoded) * frameSeconds;
    ++decoded;
    haveNext = true;
    return true;
  }
};

std::unique_ptr<VideoStream> VideoStream::Open(std::string_view path, std::string& error) {
  auto d = std::make_unique<VideoDecoder>();
  if (!d->input.Open(path, AVMEDIA_TYPE_VIDEO, error)) return nullptr;
  d->width = d->input.Codec()->width;
  d->height = d->input.Codec()->height;
  if (d->width <= 0 || d->height <= 0 || d->width > MaxSide || d->height > MaxSide) {
    error = "unsupported picture size";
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
const Image& VideoStream::Picture() const { return decoder_->picture; }
bool VideoStream::Ended() const { return decoder_->input.Finished() && !decoder_->haveNext; }

bool VideoStream::Advance(double seconds) {
  VideoDecoder& d = *decoder_;
  bool changed = false;
  while (true) {
    if (!d.haveNext && !d.DecodeNext()) break;
    // The first picture shows from the start, whatever its time stamp.
    if (d.nextTime > seconds && (changed || d.decoded > 1)) break;
    std::swap(d.picture, d.next);
    d.haveNext = false;
    changed = true;
    if (d.nextTime > seconds) break;
  }
  return changed;
}

bool VideoStream::Rewind() {
  VideoDecoder& d = *decoder_;
  if (!d.input.Seek(d.input.StartTime())) return false;
  d.haveNext = false;
  d.decoded = 0;
  return true;
}

}  // namespace kwz::platform
