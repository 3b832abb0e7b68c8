#pragma once
// Media files of a few bytes that say more than they hold, made byte by byte: FLAC frames
// of any rate and length, a chained Ogg given another rate, and pictures and videos that
// claim a size they never show.
#include <cstdint>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/FlacFrames.h"

namespace kwz::test {

namespace hand_made {

// Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, unreflected, from 0.
inline uint32_t OggCrc(const std::string& bytes) {
  uint32_t crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 24;
    for (int i = 0; i < 8; ++i) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The bytes of the Ogg page at `at`: its header, lacing values and packets, as far as
// the file holds them.
inline size_t OggPageSize(const std::string& ogg, size_t at) {
  const auto segments = static_cast<uint8_t>(ogg[at + 26]);
  size_t size = 27 + segments;
  for (size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i) size += static_cast<uint8_t>(ogg[at + 27 + i]);
  return size;
}

// Sets the checksum of the page of `size` bytes at `at` to what its bytes make.
inline void MendOggChecksum(std::string& ogg, size_t at, size_t size) {
  ogg.replace(at + 22, 4, std::string(4, '\0'));
  std::string crc;
  PutLe(crc, OggCrc(ogg.substr(at, size)), 4);
  ogg.replace(at + 22, 4, crc);
}

struct OggPage {
  size_t at = 0;
  size_t size = 0;
};

// The whole pages of an Ogg file from its start, in order, up to the first that is cut
// off or not a page.
inline std::vector<OggPage> OggPages(const std::string& ogg) {
  std::vector<OggPage> pages;
  for (size_t at = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0;) {
    const size_t size = OggPageSize(ogg, at);
    if (at + size > ogg.size()) break;
    pages.push_back({at, size});
    at += size;
  }
  return pages;
}

}  // namespace hand_made

// The Ogg Vorbis file with its last identification header (that of the last part of a
// chained file) saying `rate`, its page's checksum mended.
inline std::string WithLastVorbisRate(std::string ogg, uint32_t rate) {
  const size_t header = ogg.rfind(std::string("\x01vorbis", 7));
  const size_t page = header == std::string::npos ? std::string::npos : ogg.rfind("OggS", header);
  if (page == std::string::npos || page + 27 > ogg.size()) return {};
  const size_t size = hand_made::OggPageSize(ogg, page);
  if (header + 16 > ogg.size() || page + size > ogg.size()) return {};
  std::string rateBytes;
  PutLe(rateBytes, rate, 4);
  ogg.replace(header + 12, 4, rateBytes);  // after the packet type, "vorbis", version and channels
  hand_made::MendOggChecksum(ogg, page, size);
  return ogg;
}

// A YUV4MPEG2 video header claiming width x height, and no frame.
inline std::string ClaimingY4m(int width, int height) {
  return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + "\n";
}

// A real YUV4MPEG2 video of `frames` grey 4:2:0 pictures of width x height (even sides).
inline std::string GreyY4m(int width, int height, int frames) {
  std::string out = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F10:1 C420jpeg\n";
  for (int i = 0; i < frames; ++i) out += "FRAME\n" + std::string(static_cast<size_t>(width * height * 3 / 2), '\x80');
  return out;
}

// A GIF whose logical screen is width x height, with a two-colour table and no image.
inline std::string ScreenOnlyGif(int width, int height) {
  std::string out = "GIF89a";
  PutLe(out, static_cast<uint32_t>(width), 2);
  PutLe(out, static_cast<uint32_t>(height), 2);
  out += std::string("\x80\x00\x00", 3);           // a global table of two colours
  out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  return out + ";";
}

// A lossless WebP claiming width x height (up to 16384 each) over a few bytes of nothing.
inline std::string LosslessWebp(int width, int height) {
  std::string chunk = "\x2F";
  PutLe(chunk, static_cast<uint32_t>(width - 1) | static_cast<uint32_t>(height - 1) << 14, 4);
  chunk += std::string(5, '\0');
  std::string body = "WEBPVP8L";
  PutLe(body, static_cast<uint32_t>(chunk.size()), 4);
  body += chunk;
  std::string out = "RIFF";
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

}  // namespace kwz::test
