// PNM files (P1 to P6): the declared size and the fewest bytes each variant needs for
// it, and a binary PPM writer. SDL_image reads the pixels.
#include <algorithm>
#include <cctype>

#include "platform/ImageCodec.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

// One number of a PNM header, read exactly as SDL_image reads it: blanks and "#"
// comments (to the end of the line) before it, the digits, and the one character that
// ends it. A number too large for any picture stays at kTooLarge (a first character
// that is no digit counts as SDL_image counts it, and may make the number negative).
constexpr int64_t kTooLarge = int64_t{1} << 40;

bool PnmNumber(std::string_view b, size_t& pos, int64_t& value) {
  unsigned char c = 0;
  do {
    if (pos >= b.size()) return false;
    c = static_cast<unsigned char>(b[pos++]);
    if (c == '#') {
      do {
        if (pos >= b.size()) return false;
        c = static_cast<unsigned char>(b[pos++]);
      } while (c != '\r' && c != '\n');
    }
  } while (std::isspace(c));
  value = 0;
  do {
    value = std::clamp(value * 10 + (c - '0'), -kTooLarge, kTooLarge);
    if (pos >= b.size()) return false;
    c = static_cast<unsigned char>(b[pos++]);
  } while (std::isdigit(c));
  return true;
}

}  // namespace

bool PnmDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  size_t pos = 2;
  if (!PnmNumber(b, pos, d.width) || !PnmNumber(b, pos, d.height)) {
    error = "truncated PNM header";
    return false;
  }
  if (!ImageSidesOk(d.width, d.height)) return true;  // refused by the size check, not counted
  // Plain (text) formats take at least one character a value, raw ones a byte (or a bit).
  const char type = b[1];
  const int64_t values = (type == '3' || type == '6') ? 3 : 1;
  if (type == '4') {
    d.leastBytes = (d.width + 7) / 8 * d.height;
  } else {
    d.leastBytes = d.width * d.height * values;
  }
  return true;
}

std::string EncodePpm(const Image& image) {
  std::string out = "P6\n" + std::to_string(image.Width()) + " " + std::to_string(image.Height()) + "\n255\n";
  out.reserve(out.size() + image.Pixels().size() * 3);
  for (const uint32_t p : image.Pixels()) {
    out.push_back(static_cast<char>((p >> 16) & 0xFF));
    out.push_back(static_cast<char>((p >> 8) & 0xFF));
    out.push_back(static_cast<char>(p & 0xFF));
  }
  return out;
}

}  // namespace kwz::platform
