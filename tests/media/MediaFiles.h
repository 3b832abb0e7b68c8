#pragma once
// Readers for what the media generator writes: PNG pixels through cairo, and the text
// lines of level files.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kwz::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // premultiplied, row by row
  uint8_t Alpha(int x, int y) const { return static_cast<uint8_t>(argb[size_t(y) * width + x] >> 24); }
  int Channel(int x, int y, int c) const { return (argb[size_t(y) * width + x] >> (8 * c)) & 255; }
};

inline Picture ReadPng(const std::filesystem::path& path) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    p.argb.resize(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < p.width; ++x) {
        p.argb[size_t(y) * p.width + x] = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
      }
    }
  }
  cairo_surface_destroy(s);
  return p;
}

// Splits a text at CR LF; `strict` is cleared when a line ends otherwise or the text
// does not end with CR LF.
inline std::vector<std::string> CrLfLines(const std::string& text, bool& strict) {
  std::vector<std::string> lines;
  strict = !text.empty() && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    } else if (nl < text.size()) {
      strict = false;
    }
    if (line.find('\r') != std::string::npos) strict = false;
    lines.push_back(line);
    at = nl + 1;
  }
  return lines;
}

}  // namespace kwz::test
