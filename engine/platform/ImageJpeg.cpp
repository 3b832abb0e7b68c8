// JPEG files: the size the frame header declares. SDL_image reads and writes them.
#include "platform/ByteOrder.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

// The size a JPEG stream declares in its frame header; false when there is none.
bool JpegSize(std::string_view b, int64_t& w, int64_t& h) {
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
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (pos + 9 > b.size()) return false;
      h = Be16(b, pos + 5);
      w = Be16(b, pos + 7);
      return true;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan before any frame header
    pos += 2 + len;
  }
  return false;
}

}  // namespace

bool JpegDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  if (!JpegSize(b, d.width, d.height)) {
    error = "JPEG without a frame header";
    return false;
  }
  return true;
}

}  // namespace kwz::platform
