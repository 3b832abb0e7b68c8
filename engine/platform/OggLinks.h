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

#include "platform/MpegAudioFrames.h"  // ByteReader

namespace kwz::platform {

// Scans `size` bytes. The granule position at which the last page's sound begins (that of
// the page before it) when the file holds one logical stream, every page before the last
// ends a packet and there are two pages with a granule at least; nothing otherwise (a page
// of another stream or beginning another one, no page found, the reader failing). FFmpeg
// stamps the packets of the page a seek lands on from that page's granule position (the
// sample its last packet ends on), exactly, but those of the stream's last page, and of a
// page on which no packet ends, by its own count: a seek is to land before that point.
std::optional<int64_t> OggSeekLimit(const ByteReader& read, int64_t size);

}  // namespace kwz::platform
