#include "platform/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

namespace kwz::platform {

namespace {

uint32_t Le16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }
uint32_t Be16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]));
}
uint32_t Be32(std::string_view b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }

void PutLe16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

bool SideOk(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= MaxImageSide && h <= MaxImageSide; }

bool StartsWith(std::string_view b, std::string_view magic) { return b.substr(0, magic.size()) == magic; }

enum class Kind { Png, Jpeg, Bmp, Tga, Pnm, Dds, Unknown };

Kind Sniff(std::string_view b) {
  if (StartsWith(b, "DDS ")) return Kind::Dds;
  if (StartsWith(b, "\x89PNG\r\n\x1a\n")) return Kind::Png;
  if (StartsWith(b, "\xFF\xD8\xFF")) return Kind::Jpeg;
  if (StartsWith(b, "BM")) return Kind::Bmp;
  if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && std::isspace(static_cast<unsigned char>(b[2])))
    return Kind::Pnm;
  // TGA has no magic: a header whose image type is one TGA defines.
  if (b.size() >= 18) {
    const auto type = static_cast<uint8_t>(b[2]);
    const auto mapType = static_cast<uint8_t>(b[1]);
    if (mapType <= 1 && (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
      return Kind::Tga;
  }
  return Kind::Unknown;
}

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

// What a file declares: its picture's size and the fewest bytes a file of that size holds.
struct Declared {
  int64_t width = 0, height = 0;
  int64_t leastBytes = 0;
};

// No real picture packs more pixels into its file than this (even a 1-bit deflated PNG
// stays below it), so a tiny compressed file cannot make the decoder allocate a huge one.
int64_t LeastCompressedBytes(int64_t w, int64_t h) {
  constexpr int64_t kMaxRatio = 40000, kSlack = int64_t{1} << 20;
  return (w * h * 4 - kSlack) / kMaxRatio;
}

bool PnmDeclared(std::string_view b, Declared& d, std::string& error) {
  size_t pos = 2;
  if (!PnmNumber(b, pos, d.width) || !PnmNumber(b, pos, d.height)) {
    error = "truncated PNM header";
    return false;
  }
  if (!SideOk(d.width, d.height)) return true;  // refused by the size check, not counted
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

constexpr uint32_t kDdsHeaderBytes = 128;  // magic and header
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;

uint32_t FourCC(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

// The DDS pixel layouts the reader decodes.
enum class DdsLayout { Dxt1, Dxt3, Dxt5, Masked, Unsupported };

struct DdsHeader {
  uint32_t flags = 0, fourcc = 0, bits = 0;
  std::array<uint32_t, 4> masks{};
  DdsLayout layout = DdsLayout::Unsupported;
};

DdsHeader ReadDdsHeader(std::string_view b) {
  DdsHeader h;
  h.flags = Le32(b, 80);
  h.fourcc = Le32(b, 84);
  h.bits = Le32(b, 88);
  h.masks = {Le32(b, 92), Le32(b, 96), Le32(b, 100), Le32(b, 104)};
  if (h.flags & kDdpfFourCC) {
    if (h.fourcc == FourCC("DXT1")) {
      h.layout = DdsLayout::Dxt1;
    } else if (h.fourcc == FourCC("DXT2") || h.fourcc == FourCC("DXT3")) {
      h.layout = DdsLayout::Dxt3;
    } else if (h.fourcc == FourCC("DXT4") || h.fourcc == FourCC("DXT5")) {
      h.layout = DdsLayout::Dxt5;
    }
  } else if ((h.flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha)) &&
             (h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32)) {
    h.layout = DdsLayout::Masked;
  }
  return h;
}

bool DdsDeclared(std::string_view b, Declared& d, std::string& error) {
  if (b.size() < kDdsHeaderBytes) {
    error = "truncated DDS header";
    return false;
  }
  if (Le32(b, 4) != 124 || Le32(b, 76) != 32) {
    error = "corrupt DDS header";
    return false;
  }
  d.height = Le32(b, 12);
  d.width = Le32(b, 16);
  if (!SideOk(d.width, d.height)) return true;  // refused by the size check, not counted
  const DdsHeader h = ReadDdsHeader(b);
  const int64_t blocks = (d.width + 3) / 4 * ((d.height + 3) / 4);
  switch (h.layout) {
    case DdsLayout::Dxt1: d.leastBytes = blocks * 8; break;
    case DdsLayout::Dxt3:
    case DdsLayout::Dxt5: d.leastBytes = blocks * 16; break;
    case DdsLayout::Masked: d.leastBytes = d.width * d.height * (h.bits / 8); break;
    case DdsLayout::Unsupported:
      error = (h.flags & kDdpfFourCC) ? "unsupported DDS compression"
              : (h.flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha))
                  ? "unsupported DDS bit count " + std::to_string(h.bits)
                  : "unsupported DDS pixel format";
      return false;
  }
  d.leastBytes += kDdsHeaderBytes;
  return true;
}

// Reads the size a file declares, by its format.
bool ReadDeclared(Kind kind, std::string_view b, Declared& d, std::string& error) {
  switch (kind) {
    case Kind::Dds: return DdsDeclared(b, d, error);
    case Kind::Png:
      if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        error = "truncated PNG header";
        return false;
      }
      d.width = Be32(b, 16);
      d.height = Be32(b, 20);
      break;
    case Kind::Bmp:
      if (b.size() < 26) {
        error = "truncated BMP header";
        return false;
      }
      if (Le32(b, 14) == 12) {
        d.width = Le16(b, 18);
        d.height = Le16(b, 20);
      } else {
        d.width = static_cast<int32_t>(Le32(b, 18));
        d.height = static_cast<int32_t>(Le32(b, 22));
        if (d.height < 0) d.height = -d.height;
      }
      break;
    case Kind::Jpeg:
      if (!JpegSize(b, d.width, d.height)) {
        error = "JPEG without a frame header";
        return false;
      }
      break;
    case Kind::Tga:
      d.width = Le16(b, 12);
      d.height = Le16(b, 14);
      break;
    case Kind::Pnm: return PnmDeclared(b, d, error);
    case Kind::Unknown: error = "unknown image format"; return false;
  }
  return true;
}

// The one check every format passes before anything is allocated for its pixels: the
// declared size is within bounds and the file holds the bytes that size needs.
bool DeclaredSizeOk(Kind kind, std::string_view b, std::string& error) {
  Declared d;
  if (!ReadDeclared(kind, b, d, error)) return false;
  const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
  if (!SideOk(d.width, d.height)) {
    error = "image size " + size + " out of range";
    return false;
  }
  if (kind != Kind::Dds && kind != Kind::Pnm) d.leastBytes = LeastCompressedBytes(d.width, d.height);
  if (d.leastBytes > static_cast<int64_t>(b.size())) {
    error = "image size " + size + " larger than the file can hold";
    return false;
  }
  return true;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct RwClose {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;

bool DecodeWithSdl(Kind kind, std::string_view bytes, Image& out, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  const char* type = kind == Kind::Tga    ? "TGA"
                     : kind == Kind::Png  ? "PNG"
                     : kind == Kind::Jpeg ? "JPG"
                     : kind == Kind::Pnm  ? "PNM"
                                          : "BMP";
  SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, type));
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  if (!SideOk(loaded->w, loaded->h)) {
    error = "image size out of range";
    return false;
  }
  SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) {
    error = SDL_GetError();
    return false;
  }
  Image image(argb->w, argb->h);
  if (SDL_LockSurface(argb.get()) != 0) {
    error = SDL_GetError();
    return false;
  }
  for (int32_t y = 0; y < image.Height(); ++y) {
    std::memcpy(image.Row(y), static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(image.Width()) * 4);
  }
  SDL_UnlockSurface(argb.get());
  out = std::move(image);
  return true;
}

// --- DDS pixels ------------------------------------------------------------------

// A channel of a masked pixel scaled to 0..255.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const uint64_t max = mask >> shift;
  const uint64_t v = (pixel & mask) >> shift;
  return static_cast<uint32_t>((v * 255 + max / 2) / max);
}

bool DecodeMasked(std::string_view data, uint32_t flags, uint32_t bits, const std::array<uint32_t, 4>& masks,
                  Image& image, std::string& error) {
  const size_t bytesPer = bits / 8;
  const size_t pitch = static_cast<size_t>(image.Width()) * bytesPer;
  if (data.size() < pitch * static_cast<size_t>(image.Height())) {
    error = "truncated DDS pixel data";
    return false;
  }
  const bool hasAlpha = (flags & (kDdpfAlphaPixels | kDdpfAlpha)) != 0 && masks[3] != 0;
  const bool luminance = (flags & kDdpfLuminance) != 0;
  const bool alphaOnly = (flags & kDdpfAlpha) != 0 && (flags & (kDdpfRgb | kDdpfLuminance)) == 0;
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint32_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) {
      const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytesPer;
      uint32_t p = 0;
      for (size_t k = 0; k < bytesPer; ++k) p |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + k])) << (8 * k);
      const uint32_t a = hasAlpha ? Channel(p, masks[3]) : 255;
      uint32_t r = 0, g = 0, b = 0;
      if (luminance) {
        r = g = b = Channel(p, masks[0]);
      } else if (!alphaOnly) {
        r = Channel(p, masks[0]);
        g = Channel(p, masks[1]);
        b = Channel(p, masks[2]);
      }
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return true;
}

uint32_t Expand565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r * 255 + 15) / 31 << 16) | ((g * 255 + 31) / 63 << 8) | ((b * 255 + 15) / 31);
}

uint32_t Mix(uint32_t c0, uint32_t c1, uint32_t w0, uint32_t w1) {
  uint32_t out = 0;
  for (int s = 0; s <= 16; s += 8) {
    const uint32_t a = (c0 >> s) & 0xFF, b = (c1 >> s) & 0xFF;
    out |= ((a * w0 + b * w1) / (w0 + w1)) << s;
  }
  return out;
}

// The 16 colours of a DXT colour block (alpha 255, or 0 for the transparent entry).
void ColorBlock(std::string_view blk, bool allowTransparent, std::array<uint32_t, 16>& px) {
  const uint32_t c0 = Le16(blk, 0), c1 = Le16(blk, 2);
  const uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
  std::array<uint32_t, 4> pal{};
  pal[0] = 0xFF000000 | e0;
  pal[1] = 0xFF000000 | e1;
  if (c0 > c1 || !allowTransparent) {
    pal[2] = 0xFF000000 | Mix(e0, e1, 2, 1);
    pal[3] = 0xFF000000 | Mix(e0, e1, 1, 2);
  } else {
    pal[2] = 0xFF000000 | Mix(e0, e1, 1, 1);
    pal[3] = 0;
  }
  const uint32_t idx = Le32(blk, 4);
  for (int i = 0; i < 16; ++i) px[i] = pal[(idx >> (2 * i)) & 3];
}

bool DecodeDxt(std::string_view data, int version, Image& image, std::string& error) {
  const size_t blockBytes = version == 1 ? 8 : 16;
  const size_t bw = (static_cast<size_t>(image.Width()) + 3) / 4, bh = (static_cast<size_t>(image.Height()) + 3) / 4;
  if (data.size() < bw * bh * blockBytes) {
    error = "truncated DDS block data";
    return false;
  }
  std::array<uint32_t, 16> px{};
  for (size_t by = 0; by < bh; ++by) {
    for (size_t bx = 0; bx < bw; ++bx) {
      const std::string_view blk = data.substr((by * bw + bx) * blockBytes, blockBytes);
      if (version == 1) {
        ColorBlock(blk, true, px);
      } else {
        ColorBlock(blk.substr(8), false, px);
        std::array<uint32_t, 16> alpha{};
        if (version == 3) {
          for (int i = 0; i < 16; ++i) {
            const uint32_t nib = (static_cast<uint8_t>(blk[i / 2]) >> (4 * (i & 1))) & 0xF;
            alpha[i] = nib * 17;
          }
        } else {
          const uint32_t a0 = static_cast<uint8_t>(blk[0]), a1 = static_cast<uint8_t>(blk[1]);
          std::array<uint32_t, 8> pal{a0, a1};
          if (a0 > a1) {
            for (uint32_t k = 1; k <= 6; ++k) pal[k + 1] = ((7 - k) * a0 + k * a1) / 7;
          } else {
            for (uint32_t k = 1; k <= 4; ++k) pal[k + 1] = ((5 - k) * a0 + k * a1) / 5;
            pal[6] = 0;
            pal[7] = 255;
          }
          uint64_t bitsAll = 0;
          for (int k = 0; k < 6; ++k) bitsAll |= static_cast<uint64_t>(static_cast<uint8_t>(blk[2 + k])) << (8 * k);
          for (int i = 0; i < 16; ++i) alpha[i] = pal[(bitsAll >> (3 * i)) & 7];
        }
        for (int i = 0; i < 16; ++i) px[i] = (px[i] & 0x00FFFFFF) | (alpha[i] << 24);
      }
      for (int i = 0; i < 16; ++i) {
        const size_t x = bx * 4 + static_cast<size_t>(i % 4), y = by * 4 + static_cast<size_t>(i / 4);
        if (x < static_cast<size_t>(image.Width()) && y < static_cast<size_t>(image.Height()))
          image.At(static_cast<int32_t>(x), static_cast<int32_t>(y)) = px[i];
      }
    }
  }
  return true;
}

}  // namespace

bool DecodeDds(std::string_view bytes, Image& out, std::string& error) {
  out = Image();
  if (!StartsWith(bytes, "DDS ")) {
    error = "truncated DDS header";
    return false;
  }
  if (!DeclaredSizeOk(Kind::Dds, bytes, error)) return false;
  const DdsHeader h = ReadDdsHeader(bytes);
  const std::string_view data = bytes.substr(kDdsHeaderBytes);
  Image image(static_cast<int32_t>(Le32(bytes, 16)), static_cast<int32_t>(Le32(bytes, 12)));
  bool ok = false;
  switch (h.layout) {
    case DdsLayout::Dxt1: ok = DecodeDxt(data, 1, image, error); break;
    case DdsLayout::Dxt3: ok = DecodeDxt(data, 3, image, error); break;
    case DdsLayout::Dxt5: ok = DecodeDxt(data, 5, image, error); break;
    case DdsLayout::Masked: ok = DecodeMasked(data, h.flags, h.bits, h.masks, image, error); break;
    case DdsLayout::Unsupported: break;
  }
  if (ok) out = std::move(image);
  return ok;
}

bool DecodeImage(std::string_view bytes, Image& out, std::string& error) {
  out = Image();
  const Kind kind = Sniff(bytes);
  if (kind == Kind::Dds) return DecodeDds(bytes, out, error);
  if (!DeclaredSizeOk(kind, bytes, error)) return false;
  return DecodeWithSdl(kind, bytes, out, error);
}

std::string EncodeDds(const Image& image) {
  std::string out = "DDS ";
  PutLe32(out, 124);
  PutLe32(out, 0x100F);  // caps, height, width, pitch, pixel format
  PutLe32(out, static_cast<uint32_t>(image.Height()));
  PutLe32(out, static_cast<uint32_t>(image.Width()));
  PutLe32(out, static_cast<uint32_t>(image.Width()) * 4);
  PutLe32(out, 0);  // depth
  PutLe32(out, 1);  // levels
  for (int i = 0; i < 11; ++i) PutLe32(out, 0);
  PutLe32(out, 32);
  PutLe32(out, kDdpfRgb | kDdpfAlphaPixels);
  PutLe32(out, 0);
  PutLe32(out, 32);
  PutLe32(out, 0x00FF0000);
  PutLe32(out, 0x0000FF00);
  PutLe32(out, 0x000000FF);
  PutLe32(out, 0xFF000000);
  PutLe32(out, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) PutLe32(out, 0);
  out.reserve(out.size() + image.Pixels().size() * 4);
  for (const uint32_t p : image.Pixels()) PutLe32(out, p);
  return out;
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

namespace {
// Runs an SDL_image writer over the pixels into memory.
template <class Save>
std::string SaveWithSdl(const Image& image, Save&& save) {
  if (image.Empty()) return {};
  // SDL only reads the pixels; the surface does not own them.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.Pixels().data()), image.Width(),
                                                        image.Height(), 32, image.Width() * 4,
                                                        SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return {};
  // SDL_RWFromMem writes into a fixed block: take one that holds even an incompressible
  // file of these pixels (stored blocks, a filter byte per row, chunk headers).
  const size_t raw = image.Pixels().size() * 4;
  const size_t bound = raw + raw / 512 + static_cast<size_t>(image.Height()) + 65536;
  std::string buffer(bound, '\0');
  const RwPtr mem(SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size())));
  if (!mem || save(surface.get(), mem.get()) != 0) return {};
  const Sint64 used = SDL_RWtell(mem.get());
  if (used <= 0) return {};
  buffer.resize(static_cast<size_t>(used));
  return buffer;
}
}  // namespace

std::string EncodePng(const Image& image) {
  return SaveWithSdl(image, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string EncodeJpeg(const Image& image, int quality) {
  return SaveWithSdl(image, [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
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
