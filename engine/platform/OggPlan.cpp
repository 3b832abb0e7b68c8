#include "platform/OggPlan.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <utility>

#include "platform/AvioReader.h"
#include "platform/MediaInput.h"
#include "platform/OggLinks.h"

namespace kwz::platform {

namespace {

// The input's pages walked through the demuxer's reader, which is put back where it stood,
// so the demuxer reads on as if nothing had been read. Nothing when it cannot be.
std::optional<OggLayout> WalkInPlace(MediaInput& input) {
  AVIOContext* io = input.Bytes();
  const int64_t at = avio_tell(io);
  OggLayout layout = WalkOggPages(ReaderOf(io), avio_size(io));
  if (avio_seek(io, at, SEEK_SET) != at) return std::nullopt;
  return layout;
}

// Decodes an input from its start up to the frame that holds the output frame target (at
// the stream's rate), which is left in its Frame(); at is where that frame begins (counted
// on from where the input starts). False when the input ends before.
bool DecodeUpTo(MediaInput& input, int64_t target, int sampleRate, int64_t& at) {
  while (input.NextFrame()) {
    const AVFrame* f = input.Frame();
    const int64_t made = f->sample_rate > 0 ? av_rescale(f->nb_samples, sampleRate, f->sample_rate) : 0;
    if (at + made > target) return true;
    at += made;
    av_frame_unref(input.Frame());
  }
  return false;
}

}  // namespace

OggPlan::OggPlan(MediaInput& input, int sampleRate) {
  // Measured exact for Vorbis and Opus; after FFmpeg's seek in an Ogg FLAC its frames are
  // stamped over each other, and near the end the first lands elsewhere.
  const AVCodecID codec = input.Codec()->codec_id;
  if (codec != AV_CODEC_ID_VORBIS && codec != AV_CODEC_ID_OPUS) return;
  const std::optional<OggLayout> layout = WalkInPlace(input);
  if (!layout || layout->parts.empty()) return;
  const std::vector<OggPart>& parts = layout->parts;
  // Each part begins where a decode from the file's start has made the earlier parts'
  // samples, counted as DecodeUpTo counts (at the first part's rate). A decode from the
  // start gives each Opus part its count exactly (measured), so at the first part's rate
  // this is the very frame; a part at another rate is counted there frame by frame, which
  // may round a frame or so per part otherwise. A Vorbis part is not: FFmpeg's decoder goes
  // on across the join and makes the overlap of the two parts' blocks (128 frames where
  // both are short) besides, which the pages do not tell, so a chain with Vorbis in it is
  // decoded from its start.
  // A part FFmpeg positions exactly is opened alone when another follows it, so that its
  // seek stays inside it; one whose last page's sound begins at 0 is of a single page (the
  // granule position before it is its headers'), and is decoded from its start.
  std::vector<SafePoint> points;
  int64_t frame = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const OggPart& part = parts[i];
    SafePoint point{points.empty() ? 0 : part.offset, frame};
    if (part.seekLimit && *part.seekLimit > 0) {
      point.seekLimit = part.seekLimit;
      if (i + 1 < parts.size()) point.length = part.end - point.offset;
    }
    points.push_back(point);
    const int64_t made = av_rescale(part.samples, sampleRate, part.rate);
    if (made < 0 || __builtin_add_overflow(frame, made, &frame)) {
      seconds_ = 0.0;  // no length rather than a wrong one; none of these can be so long
      return;
    }
  }
  // FFmpeg's own length is the last page's granule position (the last part's, or whatever
  // a page claims) or a guess from the bit rate: the parts' count is what plays (for a
  // Vorbis chain, off by each join's overlap).
  seconds_ = static_cast<double>(frame) / sampleRate;
  if (layout->seekLimit) {
    positioning_ = Positioning::FreshSeek;
    safePoints_ = {SafePoint{0, 0, layout->seekLimit, std::nullopt}};
  } else if (parts.size() > 1 &&
             std::all_of(parts.begin(), parts.end(), [](const OggPart& p) { return p.opus && !p.sameSerial; })) {
    positioning_ = Positioning::FreshFromPart;
    safePoints_ = std::move(points);
  }
}

size_t OggPlan::SafePointBefore(int64_t frame) const {
  const auto after = std::upper_bound(safePoints_.begin(), safePoints_.end(), frame,
                                      [](int64_t f, const SafePoint& p) { return f < p.frame; });
  return after == safePoints_.begin() ? 0 : static_cast<size_t>(after - safePoints_.begin()) - 1;
}

OggOpening OggPlan::OpeningFor(int64_t target) const {
  if (target == 0) return {};
  const SafePoint& point = safePoints_[SafePointBefore(target)];
  return {point.offset, point.length, point.frame};
}

std::optional<OggOpening> OggPlan::FollowingFor(int64_t target) const {
  const size_t at = SafePointBefore(target);
  if (target == 0 || !safePoints_[at].length || at + 1 == safePoints_.size()) return std::nullopt;
  const SafePoint& next = safePoints_[at + 1];
  return OggOpening{next.offset, std::nullopt, next.frame};
}

OggLanding OggPlan::Land(MediaInput& fresh, int64_t target, int64_t preroll, int sampleRate, int64_t& at) const {
  const SafePoint& point = safePoints_[SafePointBefore(target)];
  if (point.seekLimit) {
    // The pre-roll before the target, and before the last page, which is not stamped
    // exactly: the audio thread decodes and drops what lies between the page the seek
    // lands on and the target. Within the pre-roll of the input's start, or in an input of
    // one page, it decodes from the start, counting.
    const int64_t from = std::min(
        av_rescale_q(target - point.frame - preroll, AVRational{1, sampleRate}, fresh.TimeBase()) + fresh.StartTime(),
        *point.seekLimit - 1);
    if (from > fresh.StartTime()) return fresh.Seek(from) ? OggLanding::ByStamp : OggLanding::OpenAgain;
  }
  return LandFromStart(fresh, target, sampleRate, at);
}

OggLanding OggPlan::LandFromStart(MediaInput& fresh, int64_t target, int sampleRate, int64_t& at) const {
  if (positioning_ == Positioning::FreshSeek) return OggLanding::AtStart;
  at = safePoints_[SafePointBefore(target)].frame;
  return DecodeUpTo(fresh, target, sampleRate, at) ? OggLanding::Holding : OggLanding::PastTheEnd;
}

}  // namespace kwz::platform
