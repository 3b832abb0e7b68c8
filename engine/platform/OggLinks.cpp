#include "platform/OggLinks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/ByteOrder.h"

namespace kwz::platform {

namespace {

constexpr int64_t HeaderBytes = 27;  // up to and with the count of lacing values

int64_t Granule(const uint8_t* header) {
  return static_cast<int64_t>(Le32(header + 6) | uint64_t{Le32(header + 10)} << 32);
}

// The bytes a part's identification header needs: Vorbis's up to its rate, Opus's up to
// its pre-skip.
constexpr int64_t IdentificationBytes = 16;

// The rate and pre-skip from a beginning-of-stream page's first packet; false for a codec
// other than Vorbis or Opus.
bool ReadIdentification(const uint8_t* packet, int64_t length, OggPart& part, int64_t& preSkip) {
  if (length < IdentificationBytes) return false;
  if (std::memcmp(packet, "\x01vorbis", 7) == 0) {
    part.rate = static_cast<int>(std::min<uint32_t>(Le32(packet + 12), std::numeric_limits<int32_t>::max()));
    preSkip = 0;
    return part.rate > 0;
  }
  if (std::memcmp(packet, "OpusHead", 8) == 0) {
    part.rate = 48000;
    part.opus = true;
    preSkip = packet[10] | packet[11] << 8;
    return true;
  }
  return false;
}

// What the walks read of one page.
struct Page {
  int64_t at = 0;
  uint32_t serial = 0;
  bool begins = false;   // a stream's first page
  bool ends = false;     // its last page
  int64_t granule = -1;  // -1: no packet ends on it
  int64_t length = -1;   // header, lacing and body; -1 when the file ends within its lacing
  int64_t bodyAt = 0;       // where its packets' bytes begin
  int64_t firstPacket = 0;  // the bytes of its first packet (or its first piece) on it
};

// The page at or after `at`: bytes that start no page are passed over. False at the
// file's end (or a piece of a header there).
bool NextPage(ByteWindow& window, int64_t size, int64_t at, Page& page) {
  for (; at < size; ++at) {
    const uint8_t* header = window.At(at, HeaderBytes);
    if (header == nullptr) return false;
    if (std::memcmp(header, "OggS", 4) != 0) continue;
    const int64_t segments = header[26];
    page = Page{at, Le32(header + 14), (header[5] & 0x02) != 0, (header[5] & 0x04) != 0, Granule(header), -1,
                at + HeaderBytes + segments, 0};
    const uint8_t* lacing = window.At(at + HeaderBytes, segments);
    if (lacing == nullptr) return true;
    int64_t body = 0;
    bool inFirst = true;
    for (int64_t i = 0; i < segments; ++i) {
      body += lacing[i];
      if (inFirst) page.firstPacket += lacing[i];
      inFirst = inFirst && lacing[i] == 255;
    }
    page.length = HeaderBytes + segments + body;
    return true;
  }
  return false;
}

// The samples at 48 kHz an Opus packet decodes to, from its first two bytes (its table of
// contents and, for a packet of any number of frames, their count): 0 when they say none.
int64_t OpusPacketSamples(const uint8_t* packet, int64_t length) {
  if (length < 1) return 0;
  const int config = packet[0] >> 3;
  int64_t frame = 0;  // samples a frame
  if (config < 12) {
    constexpr int64_t silk[] = {480, 960, 1920, 2880};
    frame = silk[config % 4];
  } else if (config < 16) {
    frame = config % 2 == 0 ? 480 : 960;
  } else {
    constexpr int64_t celt[] = {120, 240, 480, 960};
    frame = celt[config % 4];
  }
  switch (packet[0] & 3) {
    case 0: return frame;
    case 1:
    case 2: return 2 * frame;
    default: return length < 2 ? 0 : (packet[1] & 0x3F) * frame;
  }
}

// Whether an Opus part's first page of sound starts it at sample 0: its granule position is
// then the samples of the packets that end on it. A part cut from a longer stream counts
// from where it was cut, and its length in samples is not its last granule position.
bool OpusStartsAtZero(ByteWindow& window, const Page& page) {
  const uint8_t* header = window.At(page.at, HeaderBytes);
  if (header == nullptr || (header[5] & 0x01) != 0) return false;  // continues a packet
  const int64_t segments = header[26];
  int64_t samples = 0;
  int64_t packetAt = page.bodyAt;
  int64_t length = 0;
  for (int64_t i = 0; i < segments; ++i) {
    const uint8_t* lacing = window.At(page.at + HeaderBytes + i, 1);
    if (lacing == nullptr) return false;
    length += lacing[0];
    if (lacing[0] == 255) continue;
    const uint8_t* packet = window.At(packetAt, std::min<int64_t>(length, 2));
    if (length > 0 && packet == nullptr) return false;
    samples += OpusPacketSamples(packet, length);
    packetAt += length;
    length = 0;
  }
  return samples == page.granule;
}

}  // namespace

std::optional<int64_t> OggSeekLimit(const ByteReader& read, int64_t size) {
  ByteWindow window(read, size);
  bool found = false;
  uint32_t serial = 0;
  bool endsPacket = true;                   // the page before ends a packet
  int64_t granule = -1, previous = -1;      // the last page's granule and the one before's
  Page page;
  for (int64_t at = 0; NextPage(window, size, at, page);) {
    if (found && (page.serial != serial || page.begins || !endsPacket)) return std::nullopt;
    if (!found) serial = page.serial;
    found = true;
    endsPacket = page.granule != -1;
    if (endsPacket) {
      previous = granule;
      granule = page.granule;
    }
    if (page.length < 0) break;
    at = page.at + page.length;
  }
  if (!found || !endsPacket || previous < 0) return std::nullopt;
  return previous;
}

std::optional<std::vector<OggPart>> OggChainParts(const ByteReader& read, int64_t size) {
  ByteWindow window(read, size);
  std::vector<OggPart> parts;
  uint32_t serial = 0;
  bool ended = true;         // the part before ended (or none began)
  int64_t granule = -1;      // the part's last granule position
  int64_t preSkip = 0;
  const auto close = [&] {
    if (parts.empty()) return true;
    if (granule < preSkip) return false;
    parts.back().samples = granule - preSkip;
    return true;
  };
  Page page;
  for (int64_t at = 0; NextPage(window, size, at, page) && page.length >= 0;) {
    if (page.begins) {
      // A part begins only where the one before has ended: two open at once are streams
      // side by side.
      if (!ended || !close()) return std::nullopt;
      OggPart part;
      part.offset = page.at;
      const uint8_t* packet = window.At(page.bodyAt, IdentificationBytes);
      if (packet == nullptr || !ReadIdentification(packet, page.firstPacket, part, preSkip)) return std::nullopt;
      parts.push_back(part);
      serial = page.serial;
      granule = -1;
    } else if (ended || page.serial != serial) {
      return std::nullopt;
    }
    // An Opus part's pages before its sound (its headers) end at granule position 0.
    if (parts.back().opus && granule <= 0 && page.granule > 0 && !OpusStartsAtZero(window, page)) return std::nullopt;
    if (page.granule != -1) granule = page.granule;
    ended = page.ends;
    at = page.at + page.length;
  }
  if (parts.empty() || !close()) return std::nullopt;
  return parts;
}

}  // namespace kwz::platform
