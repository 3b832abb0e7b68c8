#include "platform/MpegAudioFrames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ByteOrder.h"

namespace kwz::platform {

namespace {

constexpr int HeaderBytes = 4;

struct FrameHeader {
  int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  int layer = 0;    // 1..3
  int sampleRate = 0;
  int bitRate = 0;  // kbit/s
  int samples = 0;
  int bytes = 0;
  bool mono = false;
  bool crc = false;

  // Frames of one stream share these; the bit rate and padding may change.
  bool SameStreamAs(const FrameHeader& o) const {
    return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
  }
};

// kbit/s by bit rate index (1..14) for MPEG-1 layers I, II, III and MPEG-2/2.5 layer I,
// layers II and III.
constexpr std::array<std::array<int, 15>, 5> BitRates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};

constexpr std::array<int, 3> Mpeg1Rates = {44100, 48000, 32000};

// The header at p, or nothing when the four bytes are not one: no sync, a reserved
// version, layer, rate or emphasis, or a free-format or invalid bit rate (a free-format
// frame's length is not in its header).
std::optional<FrameHeader> ParseHeader(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  FrameHeader h;
  h.version = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  const int bitRateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (h.version == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3 ||
      (p[3] & 3) == 2) {
    return std::nullopt;
  }
  h.layer = 4 - layerBits;
  const bool mpeg1 = h.version == 3;
  const int table = mpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
  h.bitRate = BitRates[table][bitRateIndex];
  h.sampleRate = Mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : h.version == 2 ? 1 : 2);
  const int padding = (p[2] >> 1) & 1;
  h.samples = h.layer == 1 ? 384 : (h.layer == 3 && !mpeg1) ? 576 : 1152;
  h.bytes = h.layer == 1 ? (12 * h.bitRate * 1000 / h.sampleRate + padding) * 4
                         : h.samples / 8 * h.bitRate * 1000 / h.sampleRate + padding;
  h.mono = (p[3] >> 6) == 3;
  h.crc = (p[1] & 1) == 0;
  return h;
}

// A Layer III frame that holds an encoder's Xing, Info or VBRI header, not sound: the
// decoder skips it.
bool IsInfoFrame(const FrameHeader& h, const uint8_t* frame, int available) {
  if (h.layer != 3) return false;
  const int sideInfo = h.version == 3 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
  const auto tagAt = [&](int offset, const char* tag) {
    return offset + 4 <= std::min(available, h.bytes) && std::memcmp(frame + offset, tag, 4) == 0;
  };
  const int xing = HeaderBytes + sideInfo;
  return tagAt(xing, "Xing") || tagAt(xing, "Info") || tagAt(xing + 2, "Xing") || tagAt(xing + 2, "Info") ||
         tagAt(HeaderBytes + 32, "VBRI");
}

// Where the frames begin: after every ID3v2 tag at the front.
int64_t AfterId3v2Tags(ByteWindow& w) {
  int64_t start = 0;
  while (const uint8_t* t = w.At(start, 10)) {
    if (std::memcmp(t, "ID3", 3) != 0 || t[3] == 0xFF || t[4] == 0xFF || ((t[6] | t[7] | t[8] | t[9]) & 0x80) != 0) {
      break;
    }
    const int64_t body = int64_t{t[6]} << 21 | int64_t{t[7]} << 14 | int64_t{t[8]} << 7 | t[9];
    start += 10 + body + ((t[5] & 0x10) != 0 ? 10 : 0);
  }
  return start;
}

// Where the frames end: before an ID3v1 tag and an APE tag at the back, in either order.
int64_t BeforeTrailingTags(ByteWindow& w, int64_t start, int64_t end) {
  for (bool found = true; found;) {
    found = false;
    if (const uint8_t* t = end - 128 >= start ? w.At(end - 128, 3) : nullptr; t && std::memcmp(t, "TAG", 3) == 0) {
      end -= 128;
      found = true;
    }
    if (const uint8_t* f = end - 32 >= start ? w.At(end - 32, 32) : nullptr; f && std::memcmp(f, "APETAGEX", 8) == 0) {
      // The size counts the items and this footer; a header of 32 bytes may come before.
      const int64_t total = int64_t{Le32(f + 12)} + ((Le32(f + 20) & 0x80000000u) != 0 ? 32 : 0);
      if (total >= 32 && total <= end - start) {
        end -= total;
        found = true;
      }
    }
  }
  return end;
}

}  // namespace

std::optional<MpegAudioFrames> CountMpegAudioFrames(const ByteReader& read, int64_t size) {
  ByteWindow w(read, std::max<int64_t>(size, 0));
  const int64_t start = AfterId3v2Tags(w);
  if (start >= w.End()) return std::nullopt;
  ByteWindow frames(read, BeforeTrailingTags(w, start, w.End()));
  if (w.Failed()) return std::nullopt;

  MpegAudioFrames found;
  int firstBitRate = 0;
  bool first = true;  // the first frame may hold an encoder's header instead of sound
  std::optional<FrameHeader> last;  // the frame just counted: the scan is in step
  for (int64_t p = start; const uint8_t* bytes = frames.At(p, HeaderBytes);) {
    const std::optional<FrameHeader> h = ParseHeader(bytes);
    bool frame = false;
    if (h) {
      // A frame is taken where the next one follows it, where it is the last, or where it
      // continues the frames before: a sync word in other bytes is seldom followed by a
      // second one a frame's length on.
      const int64_t next = p + h->bytes;
      if (next == frames.End() || (next < frames.End() && last && last->SameStreamAs(*h))) {
        frame = true;
      } else if (const uint8_t* after = frames.At(next, HeaderBytes)) {
        const std::optional<FrameHeader> n = ParseHeader(after);
        frame = n && n->SameStreamAs(*h);
      }
    }
    if (!frame) {
      last.reset();
      ++p;
      continue;
    }
    const uint8_t* whole = frames.At(p, std::min<int64_t>(h->bytes, frames.End() - p));
    const bool info = std::exchange(first, false) && whole != nullptr && IsInfoFrame(*h, whole, h->bytes);
    if (!info) {
      if (found.frames == 0) firstBitRate = h->bitRate;
      found.bitRateVaries = found.bitRateVaries || h->bitRate != firstBitRate;
      ++found.frames;
      found.seconds += static_cast<double>(h->samples) / h->sampleRate;
    }
    last = h;
    p += h->bytes;
  }
  if (frames.Failed() || found.frames == 0) return std::nullopt;
  return found;
}

}  // namespace kwz::platform
