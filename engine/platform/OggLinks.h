#pragma once
// An Ogg file of Vorbis or Opus as FFmpeg's Ogg reader (5.1) plays it, found from its
// pages in one pass that reads each byte once: the parts it plays one after another and
// the sound each gives, and which of them is one logical stream, which FFmpeg positions
// exactly (each page's granule position is the sample its last packet ends on). A chain
// of files joined end to end (each part a stream of its own, its samples counted from 0
// again) it cannot position: a seek lands by granules that belong to another part, and
// after it the reader no longer follows the chain into its next part. One part of it,
// its bytes alone shown to the reader, is a file of one stream again.
//
// Neither the reader's length (the last page's granule position: the last part's, or any
// number a page claims) nor the granules are taken for the sound: a part is counted by
// its packets, as the reader hands them to the decoder and trims them. The reader passes
// over a page whose checksum or version is wrong, gives up looking for the next page some
// 64 kB on, and ends the whole stream at a part of another codec, at an Opus packet that
// is empty, says no length or ends on a page whose granule position is above 2^62, and at
// a page cut off by the file's end.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ByteWindow.h"

namespace kwz::platform {

// One part of an Ogg file: a Vorbis or Opus stream of its own, from its first page.
struct OggPart {
  int64_t offset = 0;   // of its beginning-of-stream page: to FFmpeg the bytes from there are
                        // an Ogg file of their own, which it follows into the later parts
  int rate = 0;         // its samples per second as decoded (Opus decodes at 48 kHz)
  int64_t samples = 0;  // what a decode of it in the chain gives: for Opus its packets'
                        // samples less those the decoder drops at its start (pre-skip) and
                        // the reader trims at its end; for Vorbis its last granule position,
                        // held to what its packets can give at most
  bool opus = false;    // Vorbis otherwise
  bool sameSerial = false;  // its serial number is the part's before: the reader takes it for
                            // more of that stream (its headers go to the decoder, its pre-skip
                            // is not dropped), unlike a reader opened at its first page
  int64_t end = 0;          // one past its last page: its bytes from offset to here, alone,
                            // are a file the reader plays as it plays the part in the chain
  // When the part alone is one stream FFmpeg positions exactly (as OggLayout::seekLimit
  // says of a file): the granule position at which its last page's sound begins.
  std::optional<int64_t> seekLimit;
};

struct OggLayout {
  // The parts the reader plays, in order; none when the walk does not follow the file:
  // another codec first, streams side by side, a part that is not whole at its first page.
  std::vector<OggPart> parts;
  // When the file holds one logical stream to its end (every page before the last ends a
  // packet, two pages with a granule at least, nothing passed over but damaged pages): the
  // granule position at which the last page's sound begins (that of the page before it);
  // its one part's seekLimit.
  // FFmpeg stamps the packets of the page a seek lands on from that page's granule
  // position (the sample its last packet ends on), exactly, but those of the stream's last
  // page, and of a page on which no packet ends, by its own count: a seek is to land
  // before that point.
  std::optional<int64_t> seekLimit;
};

// Scans `size` bytes read through `read`; nothing when the reader fails, or when damaged
// pages that overlap make the checksums cost more than twice the file (capture patterns a
// few bytes apart throughout).
OggLayout WalkOggPages(const ByteReader& read, int64_t size);

}  // namespace kwz::platform
