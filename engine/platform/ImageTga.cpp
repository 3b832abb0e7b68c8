// TGA files: the declared size and the bytes it takes (run-length data is walked packet
// by packet), and an uncompressed 32-bit writer. SDL_image reads the pixels.
#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/ImageCodec.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

// The bytes from the start of the file to the end of the run-length data that codes the
// first `pixels` pixels: each packet is a count byte and one value (a run of up to 128
// pixels) or `count` values. Where the file ends first, what it lacks is counted as
// packets of 128 pixels, the most a byte count can say.
int64_t RleEnd(std::string_view b, int64_t pos, int64_t pixelBytes, int64_t pixels) {
  const auto size = static_cast<int64_t>(b.size());
  while (pixels > 0 && pos < size) {
    const auto head = static_cast<uint8_t>(b[static_cast<size_t>(pos)]);
    const int64_t count = (head & 0x7F) + 1;
    pos += 1 + ((head & 0x80) ? pixelBytes : count * pixelBytes);
    pixels -= count;
  }
  if (pixels > 0) pos += (pixels + 127) / 128 * (1 + pixelBytes);
  return pos;
}

}  // namespace

bool TgaDeclared(std::string_view b, DeclaredImage& d, std::string&) {
  // The format is told by an 18-byte header, so the sides are there to read.
  d.width = Le16(b, 12);
  d.height = Le16(b, 14);
  if (!ImageSidesOk(d.width, d.height)) return true;
  const auto idBytes = static_cast<uint8_t>(b[0]);
  const bool hasMap = b[1] != 0;
  const auto type = static_cast<uint8_t>(b[2]);
  const int64_t mapBytes = hasMap ? Le16(b, 5) * ((static_cast<int64_t>(static_cast<uint8_t>(b[7])) + 7) / 8) : 0;
  const int64_t pixelBytes = std::max<int64_t>(1, (static_cast<uint8_t>(b[16]) + 7) / 8);
  const int64_t dataStart = 18 + idBytes + mapBytes;
  if (type >= 9) {
    d.leastBytes = RleEnd(b, dataStart, pixelBytes, d.width * d.height);
  } else {
    d.leastBytes = dataStart + d.width * d.height * pixelBytes;
  }
  return true;
}

std::string EncodeTga(const Image& image) {
  std::string out(18, '\0');
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<char>(image.Width() & 0xFF);
  out[13] = static_cast<char>((image.Width() >> 8) & 0xFF);
  out[14] = static_cast<char>(image.Height() & 0xFF);
  out[15] = static_cast<char>((image.Height() >> 8) & 0xFF);
  out[16] = 32;
  out[17] = 0x28;  // 8 alpha bits, first row at the top
  out.reserve(out.size() + image.Pixels().size() * 4);
  for (const uint32_t p : image.Pixels()) PutLe32(out, p);
  return out;
}

}  // namespace kwz::platform
