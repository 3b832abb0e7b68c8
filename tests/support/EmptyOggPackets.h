#pragma once
// An Ogg file with a run of empty packets put into its middle: pages of 255 packets of
// no bytes each, 282 bytes a page. They yield no sound, and a decoder reads them one at
// a time: a megabyte of them is 940,000 packets to get through before the next sound.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/HandMadeMedia.h"

namespace kwz::test {

namespace empty_packets {

// The page with its sequence number set and its checksum mended.
inline std::string Renumbered(std::string page, uint32_t sequence) {
  std::string bytes;
  PutLe(bytes, sequence, 4);
  page.replace(18, 4, bytes);
  hand_made::MendOggChecksum(page, 0, page.size());
  return page;
}

}  // namespace empty_packets

// The Ogg file with `pages` pages of empty packets after the first page past its middle
// that ends a packet (its last packet's granule position on each); empty when the file
// has no such page.
inline std::string WithEmptyPacketsInTheMiddle(const std::string& ogg, int pages) {
  using namespace empty_packets;
  const std::vector<hand_made::OggPage> all = hand_made::OggPages(ogg);
  // The page must end a packet (its last lacing value below 255) and come after the headers.
  const auto endsAPacket = [&](const hand_made::OggPage& page) {
    const auto segments = static_cast<uint8_t>(ogg[page.at + 26]);
    return segments > 0 && static_cast<uint8_t>(ogg[page.at + 26 + segments]) < 255;
  };
  size_t after = std::max<size_t>(all.size() / 2, 3);
  while (after < all.size() && !endsAPacket(all[after])) ++after;
  if (after + 1 >= all.size()) return {};
  std::string out = ogg.substr(0, all[after].at + all[after].size);
  uint32_t sequence = 0;
  for (int i = 0; i < 4; ++i) sequence |= uint32_t{static_cast<uint8_t>(ogg[all[after].at + 18 + i])} << (8 * i);
  std::string empty = ogg.substr(all[after].at, 27);
  empty[5] = '\0';  // begins a packet of its own
  empty[26] = '\xFF';
  empty += std::string(255, '\0');
  for (int i = 0; i < pages; ++i) out += Renumbered(empty, ++sequence);
  for (size_t p = after + 1; p < all.size(); ++p) out += Renumbered(ogg.substr(all[p].at, all[p].size), ++sequence);
  return out;
}

}  // namespace kwz::test
