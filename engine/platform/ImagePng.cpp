// PNG files: the size the IHDR chunk declares and the bytes it takes. SDL_image reads and
// writes them.
#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

// Deflate codes at best 258 bytes in two bits (a one-bit length code and a one-bit
// distance code), so no zlib stream inflates to more than 1032 times its size.
constexpr int64_t kMostInflation = 1032;

// Samples per pixel of each colour type (grey, -, RGB, palette, grey and alpha, -, RGBA).
constexpr int64_t kChannels[] = {1, 1, 3, 1, 2, 1, 4};

// Whether the chunks run whole from the signature to IEND. SDL_image's reader does not
// notice the end of its input, so a chunk that claims bytes past the end would have
// libpng skip through memory that is not the file, for ever.
bool ChunksWhole(std::string_view b) {
  constexpr size_t kSignature = 8, kFrame = 12;  // length, type, ..., CRC
  for (size_t at = kSignature; b.size() - at >= kFrame;) {
    const uint32_t length = Be32(b, at);
    if (length > 0x7FFFFFFFu || length > b.size() - at - kFrame) return false;
    if (b.substr(at + 4, 4) == "IEND") return true;
    at += kFrame + length;
  }
  return false;
}

}  // namespace

bool PngDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  if (b.size() < 26 || b.substr(12, 4) != "IHDR") {
    error = "truncated PNG header";
    return false;
  }
  if (!ChunksWhole(b)) {
    error = "truncated PNG: its chunks do not run whole to IEND";
    return false;
  }
  d.width = Be32(b, 16);
  d.height = Be32(b, 20);
  if (!ImageSidesOk(d.width, d.height)) return true;
  const auto depth = static_cast<uint8_t>(b[24]);
  const auto colourType = static_cast<uint8_t>(b[25]);
  const int64_t channels = colourType < std::size(kChannels) ? kChannels[colourType] : 1;
  const int64_t pixelBits = std::max<int64_t>(1, depth * channels);
  // The inflated rows hold at least every pixel's bits (and a filter byte a row besides).
  const int64_t rawBytes = (d.width * d.height * pixelBits + 7) / 8;
  constexpr int64_t kSignatureAndHeader = 33;
  d.leastBytes = kSignatureAndHeader + rawBytes / kMostInflation;
  return true;
}

}  // namespace kwz::platform
