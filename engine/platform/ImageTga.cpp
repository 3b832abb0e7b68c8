// TGA files: the declared size, and an uncompressed 32-bit writer. SDL_image reads the
// pixels.
#include "platform/ByteOrder.h"
#include "platform/ImageCodec.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

bool TgaDeclared(std::string_view b, DeclaredImage& d, std::string&) {
  // The format is told by an 18-byte header, so the sides are there to read.
  d.width = Le16(b, 12);
  d.height = Le16(b, 14);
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
