#pragma once
// Whether an Ogg file holds one logical stream from its first page to its last. FFmpeg's
// Ogg reader positions such a file exactly (each page's granule position is the sample
// its last packet ends on), but a file of several streams side by side, or a chain of
// files joined end to end (each part a stream of its own, its samples counted from 0
// again), it cannot: a seek lands by granules that belong to another part, and after it
// the reader no longer follows the chain into its next part. One linear pass over the
// page headers, skipping the packets; bytes that start no page move the walk on to the
// next capture pattern ("OggS").
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ByteWindow.h"

namespace kwz::platform {

// Scans `size` bytes. The granule position at which the last page's sound begins (that of
// the page before it) when the file holds one logical stream, every page before the last
// ends a packet and there are two pages with a granule at least; nothing otherwise (a page
// of another stream or beginning another one, no page found, the reader failing). FFmpeg
// stamps the packets of the page a seek lands on from that page's granule position (the
// sample its last packet ends on), exactly, but those of the stream's last page, and of a
// page on which no packet ends, by its own count: a seek is to land before that point.
std::optional<int64_t> OggSeekLimit(const ByteReader& read, int64_t size);

// One part of a chained Ogg: a Vorbis or Opus stream of its own, from its first page.
struct OggPart {
  int64_t offset = 0;   // of its beginning-of-stream page: to FFmpeg the bytes from there are
                        // an Ogg file of their own, which it follows into the later parts
  int rate = 0;         // its samples per second as decoded (Opus decodes at 48 kHz)
  int64_t samples = 0;  // what a decode of it alone gives: its last granule position, less
                        // the samples Opus drops at its start (pre-skip)
  bool opus = false;    // Vorbis otherwise
};

// The parts of a chain of Vorbis and Opus streams, one after another, each on pages of
// its own serial number from its beginning-of-stream page to its end-of-stream page (the
// last may end without one). Nothing for anything else: streams side by side, another
// codec, a part with no granule position, a page that belongs to no part. The same walk.
std::optional<std::vector<OggPart>> OggChainParts(const ByteReader& read, int64_t size);

}  // namespace kwz::platform
