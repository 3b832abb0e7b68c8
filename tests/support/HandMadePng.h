#pragma once
// PNG files made byte by byte: any size, depth and colour type over the image data given,
// and the 1-bit picture that holds the most pixels per byte.
#include <zlib.h>

#include <cstdint>
#include <string>

namespace kwz::test {

namespace hand_made_png {
inline void PutBe32(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
}  // namespace hand_made_png

inline void PngChunk(std::string& s, const char* type, const std::string& data) {
  hand_made_png::PutBe32(s, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  s += body;
  hand_made_png::PutBe32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A PNG of w x h with the given depth and colour type whose image data is `idat`.
inline std::string Png(int w, int h, uint8_t depth, uint8_t colourType, const std::string& idat) {
  std::string s = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  hand_made_png::PutBe32(ihdr, static_cast<uint32_t>(w));
  hand_made_png::PutBe32(ihdr, static_cast<uint32_t>(h));
  ihdr += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
  PngChunk(s, "IHDR", ihdr);
  PngChunk(s, "IDAT", idat);
  PngChunk(s, "IEND", "");
  return s;
}

// A true 1-bit grey PNG of w x h, all black, deflated as tightly as zlib can: close to
// the most pixels any PNG holds per byte.
inline std::string BlackBitPng(int w, int h) {
  z_stream z{};
  deflateInit(&z, 9);
  std::string row(static_cast<size_t>(1 + (w + 7) / 8), '\0');  // filter byte and pixels
  std::string out;
  char buffer[65536];
  for (int y = 0; y < h; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return Png(w, h, 1, 0, out);
}

}  // namespace kwz::test
