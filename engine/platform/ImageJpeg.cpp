// JPEG files: the size the frame header declares and the bytes it takes. SDL_image reads
// and writes them.
#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

// Where a JPEG stream's frame header begins (at its marker); false when there is none.
bool FindFrame(std::string_view b, size_t& frame) {
  size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (static_cast<uint8_t>(b[pos]) != 0xFF) return false;
    const auto marker = static_cast<uint8_t>(b[pos + 1]);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      pos += 2;
      continue;
    }
    const uint32_t len = Be16(b, pos + 2);
    if (len < 2) return false;
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      if (pos + 9 > b.size()) return false;
      frame = pos;
      return true;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan before any frame header
    pos += 2 + len;
  }
  return false;
}

// The 8 x 8 blocks that code the picture: per component, its share of the picture by its
// sampling factors against the largest ones. A frame header cut short counts one
// component at full size.
int64_t BlockCount(std::string_view b, size_t frame, int64_t w, int64_t h) {
  const size_t count = frame + 9 < b.size() ? static_cast<uint8_t>(b[frame + 9]) : 0;
  const size_t first = frame + 10;
  const size_t components = std::min(count, first < b.size() ? (b.size() - first) / 3 : 0);
  auto factors = [&](size_t i) {
    const auto hv = static_cast<uint8_t>(b[first + 3 * i + 1]);
    return std::pair<int64_t, int64_t>{std::max(hv >> 4, 1), std::max(hv & 0xF, 1)};
  };
  int64_t hMax = 1, vMax = 1;
  for (size_t i = 0; i < components; ++i) {
    hMax = std::max(hMax, factors(i).first);
    vMax = std::max(vMax, factors(i).second);
  }
  auto blocks = [](int64_t side, int64_t factor, int64_t most) { return ((side * factor + most - 1) / most + 7) / 8; };
  if (components == 0) return blocks(w, 1, 1) * blocks(h, 1, 1);
  int64_t total = 0;
  for (size_t i = 0; i < components; ++i)
    total += blocks(w, factors(i).first, hMax) * blocks(h, factors(i).second, vMax);
  return total;
}

// Whether any scan of the stream holds a byte of entropy-coded data. A scan whose header
// is followed at once by a marker or by the end of the file holds none, and the decoder
// makes the whole picture up (grey when it is Huffman-coded). Restart markers and fill
// bytes are no data; a stuffed FF (FF 00) is. One scan with data is enough: an
// arithmetic-coded scan may code to no byte, and a progressive file has several. Bytes
// between segments are skipped, as the decoder skips them, and the end of the image ends
// the search.
bool HoldsCodedData(std::string_view b, size_t pos) {
  auto at = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  auto isRestart = [](uint8_t m) { return m >= 0xD0 && m <= 0xD7; };
  while (pos + 1 < b.size()) {
    const uint8_t marker = at(pos + 1);
    if (at(pos) != 0xFF || marker == 0xFF) {
      ++pos;
      continue;
    }
    if (marker == 0xD9) return false;
    if (marker == 0x00 || marker == 0x01 || isRestart(marker)) {
      pos += 2;
      continue;
    }
    if (pos + 4 > b.size()) return false;
    pos += 2 + Be16(b, pos + 2);
    if (marker != 0xDA) continue;
    for (; pos < b.size(); ++pos) {
      if (at(pos) != 0xFF) return true;
      if (pos + 1 == b.size()) return false;
      const uint8_t next = at(pos + 1);
      if (next == 0x00) return true;
      if (isRestart(next)) {
        ++pos;
      } else if (next != 0xFF) {
        break;  // a marker ends the scan
      }
    }
  }
  return false;
}

}  // namespace

bool JpegDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  size_t frame = 0;
  if (!FindFrame(b, frame)) {
    error = "JPEG without a frame header";
    return false;
  }
  d.height = Be16(b, frame + 5);
  d.width = Be16(b, frame + 7);
  if (!ImageSidesOk(d.width, d.height)) return true;
  const auto marker = static_cast<uint8_t>(b[frame + 1]);
  const bool arithmetic = marker >= 0xC9;
  const int64_t blocks = BlockCount(b, frame, d.width, d.height);
  // An arithmetic encoder ends a scan without writing a byte when every decision it coded
  // fell in the lower part of its interval, which holds for a handful of decisions only:
  // libjpeg writes no byte for a flat mid-grey greyscale picture of one block, and at
  // least one for any larger flat picture, grey or colour. The decoder reads no data as a
  // picture of its own at any size (noise past the first block), so a file without a byte
  // of data is taken for a picture of at most one MCU's worth of blocks; a larger one
  // claims a picture its bytes do not code.
  constexpr int64_t kEmptyScanBlocks = 10;  // the most blocks a JPEG MCU holds
  if (!HoldsCodedData(b, frame) && !(arithmetic && blocks <= kEmptyScanBlocks)) {
    error = "JPEG of " + std::to_string(d.width) + "x" + std::to_string(d.height) +
            " with no entropy-coded data: none of its scans holds a byte";
    return false;
  }
  // Huffman coding gives each block of every component at least one bit (its DC code);
  // a file with fewer bytes lacks scans, which the decoder would fill with grey. An
  // arithmetic-coded frame (markers C9 to CF) can code a block in a small fraction of a
  // bit: only the limit on pixels bounds it.
  constexpr int64_t kFrameHeader = 2 + 8;  // start of image and the frame header's fields
  d.leastBytes = kFrameHeader + (arithmetic ? 0 : (blocks + 7) / 8);
  return true;
}

}  // namespace kwz::platform
