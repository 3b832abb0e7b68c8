#pragma once
// MPEG program stream packs of nothing that plays: 2,048-byte packs (a DVD's size), each a
// private stream packet of an unknown sub-stream filled with zeros. FFmpeg's demuxer
// passes over them inside one read of a packet, whatever their number.
#include <cstdint>
#include <string>

namespace kwz::test {

inline std::string PrivateStreamPacks(int64_t bytes) {
  constexpr int PackBytes = 2048;
  // An MPEG-2 pack header (clock 0, no stuffing), then the packet: its length, an MPEG-2
  // header with no fields and the sub-stream number 0xFF, which names no codec.
  const std::string pack("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
  constexpr int PacketLength = PackBytes - 14 - 6;
  std::string one = pack + std::string("\x00\x00\x01\xBD", 4);
  one += static_cast<char>(PacketLength >> 8);
  one += static_cast<char>(PacketLength & 0xFF);
  one += std::string("\x81\x00\x00\xFF", 4);
  one.resize(PackBytes, '\0');
  std::string out;
  out.reserve(static_cast<size_t>(bytes + PackBytes));
  while (static_cast<int64_t>(out.size()) < bytes) out += one;
  return out;
}

// The program stream with `bytes` of those packs put before the first pack that starts
// past its middle; empty when it has no such pack.
inline std::string WithPrivateStreamPacksInTheMiddle(const std::string& program, int64_t bytes) {
  const size_t at = program.find(std::string("\x00\x00\x01\xBA", 4), program.size() / 2);
  if (at == std::string::npos) return {};
  return program.substr(0, at) + PrivateStreamPacks(bytes) + program.substr(at);
}

}  // namespace kwz::test
