#pragma once
// MPEG packets of nothing that plays: program stream packs of 2,048 bytes (a DVD's size),
// each a private stream packet of an unknown sub-stream filled with zeros, and transport
// stream null packets. FFmpeg's demuxers pass over them inside one read of a packet,
// whatever their number.
#include <cstdint>
#include <fstream>
#include <iterator>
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

// Writes the program stream file `from` to `to` with those packs in its middle; false
// when it has no pack past its middle.
inline bool CopyWithPrivateStreamPacksInTheMiddle(const std::string& from, const std::string& to, int64_t bytes) {
  std::ifstream in(from, std::ios::binary);
  const std::string gapped = WithPrivateStreamPacksInTheMiddle(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
  return !gapped.empty() && static_cast<bool>(std::ofstream(to, std::ios::binary) << gapped);
}

// The MPEG transport stream with `bytes` of null packets (PID 0x1FFF, which carries
// nothing) put before its first packet of the stream `pid`; empty when it has none.
inline std::string WithNullPacketsBefore(const std::string& transport, int pid, int64_t bytes) {
  constexpr size_t PacketBytes = 188;
  for (size_t at = 0; at + PacketBytes <= transport.size(); at += PacketBytes) {
    const int packetPid = (static_cast<uint8_t>(transport[at + 1]) & 0x1F) << 8 | static_cast<uint8_t>(transport[at + 2]);
    if (transport[at] != '\x47' || packetPid != pid) continue;
    std::string null("\x47\x1F\xFF\x10", 4);
    null.resize(PacketBytes, '\xFF');
    std::string out = transport.substr(0, at);
    while (static_cast<int64_t>(out.size() - at) < bytes) out += null;
    return out + transport.substr(at);
  }
  return {};
}

}  // namespace kwz::test
