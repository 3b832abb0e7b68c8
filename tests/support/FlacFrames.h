#pragma once
// FLAC files made byte by byte, whose frames each say their own rate and length: a frame
// of a few bytes holds any number of samples. Free of the test framework, so that the
// benchmarks build them too.
#include <cstdint>
#include <string>
#include <vector>

namespace kwz::test {

namespace hand_made {

inline void PutBe(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline uint8_t Crc8(const std::string& bytes) {
  uint8_t crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

inline uint16_t Crc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
  }
  return crc;
}

}  // namespace hand_made

// One frame of a mono 16-bit FLAC stream: its rate (as the frame header says it), its
// length in samples (1..65535) and the value every sample has.
struct FlacFrame {
  uint32_t rate;
  uint32_t samples = 4096;
  int16_t value = 8000;
};

// A FLAC file whose stream header says `streamRate` and whose frames each say their own
// rate: a frame of a few bytes (one constant subframe) holds any number of samples.
inline std::string Flac(uint32_t streamRate, const std::vector<FlacFrame>& frames) {
  using namespace hand_made;
  std::string out = "fLaC";
  out += std::string("\x80\x00\x00\x22", 4);  // the last metadata block: stream info, 34 bytes
  PutBe(out, 16, 2);                           // smallest and largest block
  PutBe(out, 65535, 2);
  PutBe(out, 0, 3);  // frame sizes unknown
  PutBe(out, 0, 3);
  PutBe(out, streamRate << 12 | 0 << 9 | 15 << 4, 4);  // rate, one channel, 16 bits
  PutBe(out, 0, 4);                                    // total samples unknown
  out += std::string(16, '\0');                        // no MD5
  for (size_t n = 0; n < frames.size(); ++n) {
    const FlacFrame& f = frames[n];
    // Block size and rate both follow the header: 16 bits of (samples - 1), then 16 bits
    // of hertz, or of tens of hertz above 65535.
    const bool tens = f.rate > 65535;
    std::string frame = "\xFF\xF8";
    frame.push_back(static_cast<char>(0x70 | (tens ? 0x0E : 0x0D)));
    frame.push_back('\x08');                  // mono, 16 bits
    // The frame's number, in FLAC's form of UTF-8 (below 65,536: up to three bytes).
    if (n < 0x80) {
      frame.push_back(static_cast<char>(n));
    } else if (n < 0x800) {
      frame.push_back(static_cast<char>(0xC0 | n >> 6));
      frame.push_back(static_cast<char>(0x80 | (n & 0x3F)));
    } else {
      frame.push_back(static_cast<char>(0xE0 | (n >> 12 & 0x0F)));
      frame.push_back(static_cast<char>(0x80 | (n >> 6 & 0x3F)));
      frame.push_back(static_cast<char>(0x80 | (n & 0x3F)));
    }
    PutBe(frame, f.samples - 1, 2);
    PutBe(frame, tens ? f.rate / 10 : f.rate, 2);
    frame.push_back(static_cast<char>(Crc8(frame)));
    frame.push_back('\0');  // a constant subframe
    PutBe(frame, static_cast<uint16_t>(f.value), 2);
    PutBe(frame, Crc16(frame), 2);
    out += frame;
  }
  return out;
}

}  // namespace kwz::test
