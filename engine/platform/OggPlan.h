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
// and follows into the later parts. In a chain of Opus parts that input, from the part that
// holds the target, is decoded up to the target on the calling thread, counting from the
// part's first frame, so a seek costs at most one part's decoding. A chain with Vorbis in
// it (where no page tells the frame a part begins on, see OggPlan.cpp), a chain whose
// reader plays a part as more of the one before (the same serial number), an Ogg whose
// stream ends before the file does (at a part of another codec, a page it refuses), an
// Ogg of several streams side by side, and an Ogg FLAC, whose frames FFmpeg stamps over
// each other after a seek, are decoded so from their start; so is any file whose own seek
// fails (the default plan).
#include <cstdint>
#include <optional>
#include <vector>

namespace kwz::platform {

class MediaInput;

// How a seek left a fresh input (OggPlan::Land).
enum class OggLanding {
  AtStart,      // it stands at the file's start: its first sound is frame 0, and what lies
                // before the target is decoded and dropped as it plays
  OpenAgain,    // FFmpeg refused its seek: an input opened again from the file's start, AtStart
  ByStamp,      // FFmpeg's seek landed a little before the target: the frames are placed by
                // their time stamps
  Holding,      // decoded up to the frame that holds the target, which its Frame() holds
  PastTheEnd,   // decoded to its end before the target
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

  // The byte a fresh input is opened from for a seek to the output frame target (a part's
  // first page).
  int64_t OffsetFor(int64_t target) const { return SafePointBefore(target).offset; }

  // Positions an input opened at OffsetFor(target) for the target (above 0), or says how to;
  // from is the stream time to land before (the target less the decoder's pre-roll).
  // Holding and PastTheEnd set at to the output frame where the input's next sound begins.
  OggLanding Land(MediaInput& fresh, int64_t target, int64_t from, int sampleRate, int64_t& at) const;

 private:
  enum class Positioning {
    FreshSeek,       // one stream: FFmpeg's seek, kept before its last page
    FreshFromPart,   // a chain of Opus parts: decoded from the start of the part that holds the target
    FreshFromStart,  // anything else: decoded from the file's start
  };
  // Where a decode may begin: the file's start and, for FreshFromPart, each later part's
  // first byte with the output frame that a decode from the file's start reaches there.
  struct SafePoint {
    int64_t offset = 0;
    int64_t frame = 0;
  };
  SafePoint SafePointBefore(int64_t frame) const;

  Positioning positioning_ = Positioning::FreshFromStart;
  int64_t seekLimit_ = 0;  // FreshSeek: the latest time the seek may be asked for (the last page's start)
  std::vector<SafePoint> safePoints_{SafePoint{}};
  std::optional<double> seconds_;
};

}  // namespace kwz::platform
