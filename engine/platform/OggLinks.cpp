#include "platform/OggLinks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kwz::platform {

namespace {

constexpr int64_t HeaderBytes = 27;  // up to and with the count of lacing values
constexpr int64_t WindowBytes = 1 << 16;

// A window of the file, loaded again wherever a read falls outside it: the walk goes
// forward only, so each byte is loaded about once.
class PageWindow {
 public:
  PageWindow(const ByteReader& read, int64_t size) : read_(read), size_(size), bytes_(WindowBytes) {}

  // The bytes [at, at + count) when the file holds them; null otherwise (or on an error).
  const uint8_t* At(int64_t at, int64_t count) {
    if (at < start_ || at + count > start_ + held_) {
      if (at + count > size_) return nullptr;
      start_ = at;
      held_ = std::max<int64_t>(read_(at, bytes_.data(), std::min(WindowBytes, size_ - at)), 0);
    }
    return at + count <= start_ + held_ ? bytes_.data() + (at - start_) : nullptr;
  }

 private:
  const ByteReader& read_;
  int64_t size_;
  std::vector<uint8_t> bytes_;
  int64_t start_ = 0;
  int64_t held_ = 0;
};

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

std::optional<int64_t> OggSeekLimit(const ByteReader& read, int64_t size) {
  PageWindow window(read, size);
  bool found = false;
  uint32_t serial = 0;
  bool endsPacket = true;                   // the page before ends a packet
  int64_t granule = -1, previous = -1;      // the last page's granule and the one before's
  for (int64_t at = 0; at < size;) {
    const uint8_t* header = window.At(at, HeaderBytes);
    if (header == nullptr) break;  // a piece of a page at the end
    if (std::memcmp(header, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const int64_t segments = header[26];
    const uint32_t pageSerial = Le32(header + 14);
    const bool begins = (header[5] & 0x02) != 0;
    if (found && (pageSerial != serial || begins || !endsPacket)) return std::nullopt;
    if (!found) serial = pageSerial;
    found = true;
    const int64_t pageGranule = static_cast<int64_t>(Le32(header + 6) | uint64_t{Le32(header + 10)} << 32);
    endsPacket = pageGranule != -1;
    if (endsPacket) {
      previous = granule;
      granule = pageGranule;
    }
    const uint8_t* lacing = window.At(at + HeaderBytes, segments);
    if (lacing == nullptr) break;
    int64_t body = 0;
    for (int64_t i = 0; i < segments; ++i) body += lacing[i];
    at += HeaderBytes + segments + body;
  }
  if (!found || !endsPacket || previous < 0) return std::nullopt;
  return previous;
}

}  // namespace kwz::platform
