#pragma once
// Inside the platform layer only: how the music stream plays an Ogg file, found at the open
// from its pages (OggLinks.h): the length of the sound it plays, and where a seek begins.
//
// An Ogg is positioned on a freshly opened input. FFmpeg stamps the packets of the page its
// seek lands on from that page's granule position, exactly, except on the last page of a
// stream, which it stamps from its own count instead: one packet off, its end left
// untrimmed (and a file whose first page of sound is its last is so stamped from its
// start). A reader that has read the file lands there through its index of the packets it
// read (a loop back to a position near the end); a fresh one is asked for no time past the
// last page's start, and lands on a page before it. Opening costs about what positioning
// does.
//
// A chained Ogg cannot be positioned so: its parts' granules each count from 0, and
// FFmpeg's reader follows the chain only while it has never seeked. Its bytes from the
// first page of a part are an Ogg file of their own, which a fresh reader reads as such
// and follows into the later parts; the bytes of one part alone are an Ogg of one stream.
// In a chain of Opus parts a seek opens the part that holds the target alone and positions
// it as such a file, its stamps counted from the frame the part begins at, and opens the
// rest of the chain, from the next part's first page, as the input that follows once the
// part's has ended, decoding on with the part's decoder as a reader that read across the
// join would: a seek costs about what one in a file of one stream does, whatever the
// part's length. A part that FFmpeg does not position exactly, or one of a single page,
// and a target within the pre-roll of its part's start, are decoded up to the target on
// the calling thread from the part's start, which costs at most that part's decoding. A
// chain with Vorbis in it (where no page tells the frame a part begins on, see
// OggPlan.cpp), a chain whose reader plays a part as more of the one before (the same
// serial number), an Ogg whose stream ends before the file does (at a part of another
// codec, a page it refuses), an Ogg of several streams side by side, and an Ogg FLAC, whose
// frames FFmpeg stamps over each other after a seek, are decoded so from their start; so
// is any file whose own seek fails (the default plan).
#include <cstdint>
#include <optional>
#include <vector>

namespace kwz::platform {

class MediaInput;

// How a seek left a fresh input (OggPlan::Land).
enum class OggLanding {
  AtStart,      // it stands at its start: its first sound is its opening's frame, and what
                // lies before the target is decoded and dropped as it plays
  OpenAgain,    // FFmpeg refused its seek: the input is to be opened again and landed from
                // its start (OggPlan::LandFromStart)
  ByStamp,      // FFmpeg's seek landed a little before the target: the frames are placed by
                // their time stamps, counted from the opening's frame
  Holding,      // decoded up to the frame that holds the target, which its Frame() holds
  PastTheEnd,   // decoded to its end before the target
};

// The bytes a fresh input reads for a seek, as a file of their own (MediaInput::Open).
struct OggOpening {
  int64_t offset = 0;             // the file's start or a part's first page
  std::optional<int64_t> length;  // when it is one part of a chain alone
  int64_t frame = 0;              // the output frame its sound begins at in a decode from the file's start
};

class OggPlan {
 public:
  // A fresh input decoded from the file's start.
  OggPlan() = default;
  // From an input opened on an Ogg file, whose demuxer's reader it puts back where it stood;
  // sampleRate is the stream's output rate, at which the parts' sound is counted.
  OggPlan(MediaInput& input, int sampleRate);

  // Seconds of sound the file plays when its pages tell it, 0 when what they tell does not
  // fit; nothing when they do not (FFmpeg's own length stands).
  std::optional<double> Seconds() const { return seconds_; }

  // What a fresh input is opened on for a seek to the output frame target: the whole file
  // for 0, which a decode from the start plays as it did at the open.
  OggOpening OpeningFor(int64_t target) const;
  // When that input is one part alone: the input that follows it once it has ended, the
  // rest of the chain from the next part's first page (never limited nor positioned, so
  // that FFmpeg's reader follows every later part).
  std::optional<OggOpening> FollowingFor(int64_t target) const;

  // Positions an input opened as OpeningFor(target) says for the target (above 0), or says
  // how to; preroll is how many frames before the target the decoder is to begin. Holding
  // and PastTheEnd set at to the output frame where the input's next sound begins.
  OggLanding Land(MediaInput& fresh, int64_t target, int64_t preroll, int sampleRate, int64_t& at) const;
  // The same without FFmpeg's seek, the input at its start: after OpenAgain.
  OggLanding LandFromStart(MediaInput& fresh, int64_t target, int sampleRate, int64_t& at) const;

 private:
  enum class Positioning {
    FreshSeek,       // one stream: FFmpeg's seek, kept before its last page
    FreshFromPart,   // a chain of Opus parts: from the part that holds the target
    FreshFromStart,  // anything else: decoded from the file's start
  };
  // Where a decode may begin: the file's start and, for FreshFromPart, each later part's
  // first byte with the output frame that a decode from the file's start reaches there.
  struct SafePoint {
    int64_t offset = 0;
    int64_t frame = 0;
    // The latest time FFmpeg's seek may be asked for in the input opened here (its last
    // page's start): where it positions that input exactly.
    std::optional<int64_t> seekLimit = std::nullopt;
    // FreshFromPart, a part with a seek limit that another follows: its bytes, opened alone.
    std::optional<int64_t> length = std::nullopt;
  };
  // The safe point a seek to the frame opens at, and the one after it.
  size_t SafePointBefore(int64_t frame) const;

  Positioning positioning_ = Positioning::FreshFromStart;
  std::vector<SafePoint> safePoints_{SafePoint{}};
  std::optional<double> seconds_;
};

}  // namespace kwz::platform
