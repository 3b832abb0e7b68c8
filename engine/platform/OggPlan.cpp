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

// A walk over the input's pages (OggLinks.h), through the demuxer's reader, which is put
// back where it stood, so the demuxer reads on as if nothing had been read. Nothing when
// it cannot be.
template <typename Walk>
auto WalkInPlace(MediaInput& input, Walk walk) -> decltype(walk(ByteReader{}, int64_t{})) {
  AVIOContext* io = input.Bytes();
  const int64_t at = avio_tell(io);
  auto found = walk(ReaderOf(io), avio_size(io));
  if (avio_seek(io, at, SEEK_SET) != at) return std::nullopt;
  return found;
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
  if (const std::optional<int64_t> limit = WalkInPlace(input, OggSeekLimit)) {
    positioning_ = Positioning::FreshSeek;
    seekLimit_ = *limit;
    return;
  }
  const std::optional<std::vector<OggPart>> parts = WalkInPlace(input, OggChainParts);
  if (!parts || parts->size() < 2) return;
  // Each part begins where a decode from the file's start has made the earlier parts'
  // samples, counted as DecodeUpTo counts (at the first part's rate). A decode from the
  // start gives each Opus part its granule count exactly (measured), so at the first
  // part's rate this is the very frame; a part at another rate is counted there frame by
  // frame, which may round a frame or so per part otherwise. A Vorbis part is not: FFmpeg's
  // decoder goes on across the join and makes the overlap of the two parts' blocks (128
  // frames where both are short) besides, which the pages do not tell, so a chain with
  // Vorbis in it is decoded from its start.
  std::vector<SafePoint> points;
  int64_t frame = 0;
  for (const OggPart& part : *parts) {
    points.push_back({points.empty() ? 0 : part.offset, frame});
    frame += av_rescale(part.samples, sampleRate, part.rate);
  }
  if (std::all_of(parts->begin(), parts->end(), [](const OggPart& p) { return p.opus; })) {
    positioning_ = Positioning::FreshFromPart;
    safePoints_ = std::move(points);
  }
  // FFmpeg reads the length from the last page, which belongs to the last part only, or
  // guesses it from the bit rate: the parts' sum is the chain's (for Vorbis, short by each
  // join's overlap).
  seconds_ = static_cast<double>(frame) / sampleRate;
}

OggPlan::SafePoint OggPlan::SafePointBefore(int64_t frame) const {
  const auto after = std::upper_bound(safePoints_.begin(), safePoints_.end(), frame,
                                      [](int64_t f, const SafePoint& p) { return f < p.frame; });
  return after == safePoints_.begin() ? SafePoint{} : *(after - 1);
}

OggLanding OggPlan::Land(MediaInput& fresh, int64_t target, int64_t from, int sampleRate, int64_t& at) const {
  if (positioning_ == Positioning::FreshSeek) {
    // The pre-roll before the target, and before the last page, which is not stamped
    // exactly: the audio thread decodes and drops what lies between the page the seek
    // lands on and the target. Within the pre-roll of the start, or in a file of one page,
    // it decodes from the start, counting.
    from = std::min(from, seekLimit_ - 1);
    const bool near = from > fresh.StartTime();
    if (near && fresh.Seek(from)) return OggLanding::ByStamp;
    return near ? OggLanding::OpenAgain : OggLanding::AtStart;
  }
  at = SafePointBefore(target).frame;
  return DecodeUpTo(fresh, target, sampleRate, at) ? OggLanding::Holding : OggLanding::PastTheEnd;
}

}  // namespace kwz::platform
