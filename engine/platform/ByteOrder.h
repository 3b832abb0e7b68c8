/*
 * Builds and splits integers by shifting single bytes, so the result depends neither on the host's
 * byte order nor on the alignment of the data. The 32-bit string readers join two 16-bit reads,
 * and the writers append to the end of the string they are given.
 */
#pragma once
// Fixed-order integers read from and written to file bytes. Readers take an offset the
// caller has already checked against the size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kwz::platform {

inline uint32_t Le16(std::string_view b, size_t at) {
  // Each char passes through uint8_t first: where char is signed, a byte of 0xF0 would otherwise
  // widen to 0xFFFFFFF0 and overwrite the higher bits.
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
inline uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint32_t Be16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]));
}
inline uint32_t Be32(std::string_view b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
inline uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline void PutLe16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLe32(std::string& out, uint32_t v) {
  // The low half goes first: 0x11223344 appends 44 33 22 11.
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace kwz::platform
