#include "platform/OggLinks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/ByteOrder.h"

namespace kwz::platform {

namespace {

constexpr int64_t HeaderBytes = 27;  // up to and with the count of lacing values

// FFmpeg's reader looks for the next capture pattern ("OggS") this many bytes on from where
// the last page ended (or from a page it passed over) and ends the stream there.
constexpr int64_t SyncSearchBytes = 65307;

// The checksums the walk computes, over the bytes it reads (each page's once), and over
// pages that turn out damaged: those may overlap each other where the reader searches on
// inside one (which a file of capture patterns a few bytes apart has everywhere). Past
// this many times the file the walk gives it up.
constexpr int64_t ChecksummedPerByte = 2;

// An Opus granule position above this FFmpeg's reader refuses (a negative one too: it is
// unsigned there), ending the stream at the first packet that ends on its page.
constexpr uint64_t OpusGranuleLimit = uint64_t{1} << 62;

// The most samples an Opus packet decodes to (120 ms at 48 kHz); the decoder refuses
// packets that claim more.
constexpr int64_t OpusPacketMost = 5760;

// Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, unreflected, from 0. Eight bytes
// a step through eight tables (table k: a byte followed by k zero bytes), as the walk
// checks every byte of the file at the open: a fifth of the time a byte at a time takes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    tables[0][i] = crc;
  }
  for (size_t k = 1; k < tables.size(); ++k) {
    for (uint32_t i = 0; i < 256; ++i) {
      tables[k][i] = tables[k - 1][i] << 8 ^ tables[0][tables[k - 1][i] >> 24];
    }
  }
  return tables;
}
constexpr CrcTables Crcs = MakeCrcTables();

uint32_t Crc(uint32_t crc, const uint8_t* bytes, int64_t count) {
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const uint32_t a = crc ^ Be32(bytes + i), b = Be32(bytes + i + 4);
    crc = Crcs[7][a >> 24] ^ Crcs[6][(a >> 16) & 0xFF] ^ Crcs[5][(a >> 8) & 0xFF] ^ Crcs[4][a & 0xFF] ^
          Crcs[3][b >> 24] ^ Crcs[2][(b >> 16) & 0xFF] ^ Crcs[1][(b >> 8) & 0xFF] ^ Crcs[0][b & 0xFF];
  }
  for (; i < count; ++i) crc = crc << 8 ^ Crcs[0][(crc >> 24) ^ bytes[i]];
  return crc;
}

enum class Codec { Other, Vorbis, Opus };

// As FFmpeg's reader tells a stream's codec: by the bytes its page's packets begin with.
Codec CodecOf(const uint8_t* bytes, int64_t count) {
  if (count >= 7 && std::memcmp(bytes, "\x01vorbis", 7) == 0) return Codec::Vorbis;
  if (count >= 8 && std::memcmp(bytes, "OpusHead", 8) == 0) return Codec::Opus;
  return Codec::Other;
}

// A page whose bytes are all in the file and match its checksum.
struct Page {
  int64_t at = 0;
  int64_t end = 0;  // one past its last byte
  uint8_t flags = 0;
  int64_t granule = -1;  // -1: no packet ends on it
  uint32_t serial = 0;
  int segments = 0;
  std::array<uint8_t, 255> lacing{};
  const uint8_t* body = nullptr;  // valid until the window is next asked
  int64_t bodyBytes = 0;

  bool Continues() const { return (flags & 0x01) != 0; }  // begins with the rest of a packet
  bool Begins() const { return (flags & 0x02) != 0; }     // a stream's first page
  bool Ends() const { return (flags & 0x04) != 0; }       // its last page
};

enum class PageRead {
  Whole,
  PassedOver,  // a wrong checksum or version: the reader searches on after its capture pattern
  Cut,         // the file ends within it: the reader's end
};

// The page whose capture pattern is at `at`, read whole in one piece: the window keeps
// it from `at` on, so that a search on inside a damaged page reads nothing again.
PageRead ReadPage(ByteWindow& window, int64_t at, Page& page, int64_t& checksummed) {
  const uint8_t* header = window.At(at, HeaderBytes);
  if (header == nullptr) return PageRead::Cut;
  const int segments = header[26];
  const uint8_t* lacing = window.At(at, HeaderBytes + segments);
  if (lacing == nullptr) return PageRead::Cut;
  int64_t body = 0;
  for (int i = 0; i < segments; ++i) body += lacing[HeaderBytes + i];
  const uint8_t* bytes = window.At(at, HeaderBytes + segments + body);
  if (bytes == nullptr) return PageRead::Cut;
  std::array<uint8_t, HeaderBytes> zeroed{};
  std::memcpy(zeroed.data(), bytes, HeaderBytes);
  std::fill_n(zeroed.begin() + 22, 4, 0);
  const uint32_t crc = Crc(Crc(0, zeroed.data(), HeaderBytes), bytes + HeaderBytes, segments + body);
  checksummed += HeaderBytes + segments + body;
  if (crc != Le32(bytes + 22) || bytes[4] != 0) return PageRead::PassedOver;
  page.at = at;
  page.end = at + HeaderBytes + segments + body;
  page.flags = bytes[5];
  page.granule = static_cast<int64_t>(Le32(bytes + 6) | uint64_t{Le32(bytes + 10)} << 32);
  page.serial = Le32(bytes + 14);
  page.segments = segments;
  std::memcpy(page.lacing.data(), bytes + HeaderBytes, static_cast<size_t>(segments));
  page.body = bytes + HeaderBytes + segments;
  page.bodyBytes = body;
  return PageRead::Whole;
}

// The samples at 48 kHz an Opus packet decodes to, as FFmpeg's reader counts them from its
// first bytes (its table of contents and, for a packet of any number of frames, their
// count); -1 for a packet that cannot say, which the reader refuses.
int64_t OpusPacketSamples(const uint8_t* head, int64_t length) {
  const int config = head[0] >> 3;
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
  switch (head[0] & 3) {
    case 0: return frame;
    case 1:
    case 2: return 2 * frame;
    default: return length < 2 ? -1 : (head[1] & 0x3F) * frame;
  }
}

// A packet as the reader puts it together from its pieces, and its first bytes.
struct Packet {
  int64_t length = 0;
  std::array<uint8_t, 8> head{};
};

// One part as the reader hands its packets to the decoder, and what the decoder makes of
// them: the samples they give, less the pre-skip it drops and what the reader trims at the
// end (an Opus part), or its granule position held to what its packets can give (Vorbis).
class PartCount {
 public:
  // False when the identification header (the page's first packet) is not one FFmpeg takes.
  bool Begin(const Page& page, int64_t firstPacket, bool sameSerial) {
    part_ = OggPart{};
    part_.offset = page.at;
    part_.sameSerial = sameSerial;
    const uint8_t* id = page.body;
    if (CodecOf(id, firstPacket) == Codec::Opus) {
      if (firstPacket < 19 || (id[8] & 0xF0) != 0) return false;
      part_.opus = true;
      part_.rate = 48000;
      // A part the reader takes for more of the stream before gives its headers to the
      // decoder as packets, and its pre-skip goes undropped.
      headers_ = 2;
      if (!sameSerial) preSkipLeft_ = id[10] | id[11] << 8;
    } else {
      if (firstPacket < 30 || CodecOf(id, firstPacket) != Codec::Vorbis) return false;
      part_.rate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), std::numeric_limits<int32_t>::max()));
      const int longBlock = id[28] >> 4;  // its long block's size, as a power of 2
      // A packet gives a quarter of its block and of the one before: half a long one at most.
      vorbisPacketMost_ = longBlock >= 6 && longBlock <= 13 ? int64_t{1} << (longBlock - 1) : 4096;
      if (part_.rate <= 0) return false;
    }
    return true;
  }

  // The packets that end on a page are taken between these two.
  void BeginPage(const Page& page) {
    page_ = &page;
    endedPacket_ = false;
  }

  // False when the reader refuses the packet: the stream ends before it.
  bool Take(const Packet& packet) {
    const Page& page = *page_;
    if (!part_.opus) {
      if (packet.length > 0 && (packet.head[0] & 1) == 0) vorbisMost_ += vorbisPacketMost_;
      return true;
    }
    const bool header = headers_ > 0;
    if (header) {
      --headers_;
      if (!part_.sameSerial) {
        // The identification header, then the comments, which the reader insists on.
        return headers_ == 1 || (packet.length >= 8 && std::memcmp(packet.head.data(), "OpusTags", 8) == 0);
      }
    }
    if (packet.length == 0 || static_cast<uint64_t>(page.granule) > OpusGranuleLimit) return false;
    const int64_t samples = OpusPacketSamples(packet.head.data(), packet.length);
    if (samples < 0) return false;
    if (rebase_) position_ = *rebase_;
    rebase_.reset();
    endedPacket_ = true;
    position_ += samples;
    int64_t made = header ? 0 : std::min(samples, OpusPacketMost);  // headers do not decode
    const int64_t skipped = std::min(preSkipLeft_, made);
    made -= skipped;
    preSkipLeft_ -= skipped;
    // The reader trims the packets of a stream's last page that end past its granule
    // position; the decoder drops that much of what it made, when it made that much.
    const int64_t trim = page.Ends() ? std::clamp<int64_t>(position_ - page.granule, 0, samples) : 0;
    if (trim > 0 && trim <= made) made -= trim;
    part_.samples += made;
    return true;
  }

  void EndPage() {
    // The reader stamps the packets of a page from the granule position of the page before
    // that ended one.
    if (endedPacket_ && page_->granule != -1) rebase_ = page_->granule;
    if (page_->granule != -1) lastGranule_ = page_->granule;
    page_ = nullptr;
  }

  OggPart Done() {
    if (!part_.opus) part_.samples = std::clamp<int64_t>(lastGranule_, 0, vorbisMost_);
    return part_;
  }

 private:
  OggPart part_;
  const Page* page_ = nullptr;
  int headers_ = 0;        // Opus: header packets still to come
  int64_t preSkipLeft_ = 0;
  int64_t position_ = 0;   // Opus: where the reader has the stream's samples, pre-skip included
  std::optional<int64_t> rebase_;
  bool endedPacket_ = false;
  int64_t lastGranule_ = -1;
  int64_t vorbisPacketMost_ = 0;
  int64_t vorbisMost_ = 0;  // Vorbis: the most its packets can give
};

// The walk itself: the reader's state from page to page.
class Walk {
 public:
  Walk(const ByteReader& read, int64_t size) : window_(read, size), size_(size) {}

  OggLayout Run() {
    Page page;
    int64_t at = 0, searchFrom = 0;
    while (true) {
      at = NextCapture(at, searchFrom);
      if (at < 0) break;
      const PageRead read = ReadPage(window_, at, page, checksummed_);
      if (checksummed_ > ChecksummedPerByte * size_ + (int64_t{1} << 16)) return {};
      if (read == PageRead::Cut) break;
      if (read == PageRead::PassedOver) {
        ++at;
        searchFrom = at + 3;
        continue;
      }
      if (!Follow(page)) break;
      at = searchFrom = page.end;
    }
    if (window_.Failed() || refused_ || !counting_) return {};
    FinishPart();
    OggLayout layout;
    layout.parts = std::move(parts_);
    if (layout.parts.size() == 1) layout.seekLimit = layout.parts[0].seekLimit;
    return layout;
  }

 private:
  // The next capture pattern at or after `at`, as far as the reader searches from
  // `searchFrom`; -1 when there is none.
  int64_t NextCapture(int64_t at, int64_t searchFrom) {
    for (; at - searchFrom < SyncSearchBytes; ++at) {
      const uint8_t* bytes = window_.At(at, 4);
      if (bytes == nullptr) return -1;
      if (std::memcmp(bytes, "OggS", 4) == 0) return at;
    }
    stopped_ = true;
    return -1;
  }

  // Takes a page as the reader does; false where the reader's stream ends (stopped_), or
  // where the walk cannot tell what it plays (refused_).
  bool Follow(const Page& page) {
    if (!counting_) {
      if (!page.Begins() || !BeginPart(page, false)) return Refuse();
    } else if (page.serial != serial_) {
      // A page of a new serial number replaces the stream once that has had a page past its
      // first, when its packets begin as the first part's did; before, it is a stream beside.
      if (!dataSeen_) return Refuse();
      if (!page.Begins() || pending_ || !BeginPart(page, false)) return Stop();
    } else if (page.Begins()) {
      if (pending_ || !BeginPart(page, true)) return Stop();
    }
    dataSeen_ = !page.Begins();
    partEnd_ = page.end;
    if (!TakePackets(page)) return Stop();
    // Whether the part is one stream that a seek may position: every page before its last
    // ends a packet, and its last two granule positions.
    if (!endsPacket_) split_ = true;
    endsPacket_ = page.granule != -1;
    if (endsPacket_) {
      previous_ = granule_;
      granule_ = page.granule;
    }
    return true;
  }

  // A part from its beginning-of-stream page; false when the reader would not take it as
  // one of the first part's codec.
  bool BeginPart(const Page& page, bool sameSerial) {
    const Codec codec = CodecOf(page.body, page.bodyBytes);
    if (counting_ ? codec != codec_ : codec == Codec::Other) return false;
    int64_t firstPacket = 0;
    for (int i = 0; i < page.segments; ++i) {
      firstPacket += page.lacing[i];
      if (page.lacing[i] < 255) break;
    }
    PartCount next;
    if (!next.Begin(page, firstPacket, sameSerial)) return false;
    if (counting_) FinishPart();
    split_ = false;
    endsPacket_ = true;
    granule_ = previous_ = -1;
    count_ = next;
    codec_ = codec;
    serial_ = page.serial;
    counting_ = true;
    return true;
  }

  // The page's packets, put together as the reader does: a page that goes on with a packet
  // begun before adds to it, and one that says it does when none was begun (the reader
  // came in after its start) drops that piece.
  bool TakePackets(const Page& page) {
    count_.BeginPage(page);
    int i = 0;
    int64_t off = 0;
    if (page.Continues() && !pending_) {
      for (; i < page.segments; ++i) {
        off += page.lacing[i];
        if (page.lacing[i] < 255) {
          ++i;
          break;
        }
      }
    }
    for (; i < page.segments; ++i) {
      const int piece = page.lacing[i];
      const int64_t head = std::clamp<int64_t>(static_cast<int64_t>(packet_.head.size()) - packet_.length, 0, piece);
      if (head > 0) std::memcpy(packet_.head.data() + packet_.length, page.body + off, static_cast<size_t>(head));
      packet_.length += piece;
      off += piece;
      if (piece < 255) {
        if (!count_.Take(packet_)) return false;
        packet_ = Packet{};
      }
    }
    pending_ = packet_.length > 0;
    count_.EndPage();
    return true;
  }

  // The part counted so far, whole: the reader has taken its last page. Its seek limit is
  // the granule position its last page's sound begins at, where the part alone is a stream
  // FFmpeg positions exactly; not where the reader's stream stopped inside it (a part
  // before the last is finished by the next one's first page, never stopped).
  void FinishPart() {
    OggPart part = count_.Done();
    part.end = partEnd_;
    if (!stopped_ && !split_ && endsPacket_ && previous_ >= 0) part.seekLimit = previous_;
    parts_.push_back(part);
  }

  bool Stop() {
    stopped_ = true;
    return false;
  }
  bool Refuse() {
    refused_ = true;
    return false;
  }

  ByteWindow window_;
  int64_t size_;
  int64_t checksummed_ = 0;
  std::vector<OggPart> parts_;
  PartCount count_;
  bool counting_ = false;   // a part has begun
  Codec codec_ = Codec::Other;  // the first part's: the reader follows only parts of it
  uint32_t serial_ = 0;
  bool dataSeen_ = false;   // the stream's last page was not its first: a new serial replaces it
  Packet packet_;           // the packet being put together
  bool pending_ = false;    // begun on a page before
  bool stopped_ = false;    // the reader's stream ends before the file does
  bool refused_ = false;
  // The part being counted: the byte after its last page, whether a page before its last
  // ends no packet, whether its last page ends one, and its last two granule positions.
  int64_t partEnd_ = 0;
  bool split_ = false;
  bool endsPacket_ = true;
  int64_t granule_ = -1, previous_ = -1;
};

}  // namespace

OggLayout WalkOggPages(const ByteReader& read, int64_t size) { return Walk(read, std::max<int64_t>(size, 0)).Run(); }

}  // namespace kwz::platform
