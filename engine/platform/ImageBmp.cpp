// BMP files: the declared size of both header versions and the bytes it takes, and a
// 32-bit writer with an alpha mask. SDL_image reads the pixels.
#include <algorithm>

#include "platform/ByteOrder.h"
#include "platform/ImageCodec.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {
constexpr int64_t kRle8 = 1, kRle4 = 2;
}  // namespace

bool BmpDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  if (b.size() < 26) {
    error = "truncated BMP header";
    return false;
  }
  int64_t bits = 0, compression = 0;
  if (Le32(b, 14) == 12) {  // the old core header: 16-bit sides
    d.width = Le16(b, 18);
    d.height = Le16(b, 20);
    bits = Le16(b, 24);
  } else {
    if (b.size() < 34) {
      error = "truncated BMP header";
      return false;
    }
    d.width = static_cast<int32_t>(Le32(b, 18));
    d.height = static_cast<int32_t>(Le32(b, 22));
    if (d.height < 0) d.height = -d.height;  // top-down rows
    bits = Le16(b, 28);
    compression = Le32(b, 30);
  }
  if (!ImageSidesOk(d.width, d.height)) return true;
  // The pixels start where the file header says, or after the headers when it says 0.
  const int64_t start = std::max<int64_t>(Le32(b, 10), 26);
  if (compression == kRle8 || compression == kRle4) {
    // A coded run is two bytes for at most 255 pixels. A file that leaves most of its
    // picture to the end-of-line, delta or end-of-picture escapes is refused as well: it
    // would decode to a picture of nothing.
    d.leastBytes = start + (d.width * d.height + 254) / 255 * 2;
  } else {
    // Every row in full, padded to 4 bytes but for the last.
    const int64_t rowBits = d.width * std::max<int64_t>(bits, 1);
    d.leastBytes = start + (rowBits + 31) / 32 * 4 * (d.height - 1) + (rowBits + 7) / 8;
  }
  return true;
}

std::string EncodeBmp(const Image& image) {
  constexpr uint32_t kHeaders = 14 + 108;
  const uint32_t dataBytes = static_cast<uint32_t>(image.Pixels().size() * 4);
  std::string out = "BM";
  PutLe32(out, kHeaders + dataBytes);
  PutLe32(out, 0);
  PutLe32(out, kHeaders);
  PutLe32(out, 108);
  PutLe32(out, static_cast<uint32_t>(image.Width()));
  PutLe32(out, static_cast<uint32_t>(image.Height()));  // positive: bottom-up rows
  PutLe16(out, 1);
  PutLe16(out, 32);
  PutLe32(out, 3);  // bit fields
  PutLe32(out, dataBytes);
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, 0);
  PutLe32(out, 0);
  PutLe32(out, 0x00FF0000);
  PutLe32(out, 0x0000FF00);
  PutLe32(out, 0x000000FF);
  PutLe32(out, 0xFF000000);
  PutLe32(out, 0x73524742);  // sRGB
  for (int i = 0; i < 12; ++i) PutLe32(out, 0);  // end points and gamma
  out.reserve(out.size() + dataBytes);
  for (int32_t y = image.Height() - 1; y >= 0; --y) {
    const uint32_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) PutLe32(out, row[x]);
  }
  return out;
}

}  // namespace kwz::platform
