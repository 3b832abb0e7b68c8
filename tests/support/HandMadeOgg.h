#pragma once
// Ogg pages made byte by byte, their checksums set: Opus streams of packets that say how
// much sound they hold (in their first byte) whatever else they hold, and files whose pages
// claim what their packets do not give.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/HandMadeMedia.h"

namespace kwz::test {

inline constexpr uint8_t OggBegins = 0x02;
inline constexpr uint8_t OggEnds = 0x04;

// A page of whole packets (255 lacing values at most between them), its checksum set.
inline std::string OggPageOf(uint32_t serial, uint32_t sequence, uint8_t flags, int64_t granule,
                           const std::vector<std::string>& packets) {
  std::string lacing, body;
  for (const std::string& packet : packets) {
    size_t left = packet.size();
    for (; left >= 255; left -= 255) lacing.push_back('\xFF');
    lacing.push_back(static_cast<char>(left));
    body += packet;
  }
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(static_cast<char>(flags));
  PutLe(page, static_cast<uint32_t>(granule), 4);
  PutLe(page, static_cast<uint32_t>(static_cast<uint64_t>(granule) >> 32), 4);
  PutLe(page, serial, 4);
  PutLe(page, sequence, 4);
  PutLe(page, 0, 4);
  page.push_back(static_cast<char>(lacing.size()));
  page += lacing + body;
  hand_made::MendOggChecksum(page, 0, page.size());
  return page;
}

// The page at `at` of an Ogg file with its granule position changed, its checksum mended.
inline void SetOggGranule(std::string& ogg, size_t at, int64_t granule) {
  std::memcpy(ogg.data() + at + 6, &granule, 8);  // little-endian, as this machine is
  hand_made::MendOggChecksum(ogg, at, hand_made::OggPageSize(ogg, at));
}

// An Opus identification header: mono, 48 kHz, the samples dropped at its start.
inline std::string OpusHead(int preSkip) {
  std::string head = "OpusHead";
  head += "\x01\x01";
  PutLe(head, static_cast<uint32_t>(preSkip), 2);
  PutLe(head, 48000, 4);
  PutLe(head, 0, 2);
  head.push_back('\0');
  return head;
}

inline std::string OpusTags() {
  std::string tags = "OpusTags";
  PutLe(tags, 0, 4);  // no vendor
  PutLe(tags, 0, 4);  // no comments
  return tags;
}

// An Opus packet of `bytes` bytes whose first byte says 20 ms (960 samples): a narrowband
// frame, whatever the bytes after it hold.
inline std::string OpusPacket20Ms(size_t bytes) {
  std::string packet(bytes, '\0');
  packet[0] = '\x08';
  return packet;
}

// An Opus stream's two header pages, serial `serial`.
inline std::string OpusHeaderPages(uint32_t serial, int preSkip = 0) {
  return OggPageOf(serial, 0, OggBegins, 0, {OpusHead(preSkip)}) + OggPageOf(serial, 1, 0, 0, {OpusTags()});
}

}  // namespace kwz::test
