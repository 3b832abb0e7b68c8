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

// The size in the text header of a PNM file ("P6 <width> <height> ...", # comments).
bool PnmSize(std::string_view b, int64_t& w, int64_t& h) {
  size_t pos = 2;
  int64_t values[2] = {0, 0};
  for (int64_t& v : values) {
    while (pos < b.size() && (std::isspace(static_cast<unsigned char>(b[pos])) || b[pos] == '#')) {
      if (b[pos] == '#') {
        while (pos < b.size() && b[pos] != '\n') ++pos;
      } else {
        ++pos;
      }
    }
    const size_t start = pos;
    while (pos < b.size() && pos - start < 9 && std::isdigit(static_cast<unsigned char>(b[pos])))
      v = v * 10 + (b[pos++] - '0');
    if (pos == start) return false;
  }
  w = values[0];
  h = values[1];
  return true;
}

// Checks the size a file declares before the decoder allocates for it.
bool DeclaredSizeOk(Kind kind, std::string_view b, std::string& error) {
  int64_t w = 0, h = 0;
  switch (kind) {
    case Kind::Png:
      if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        error = "truncated PNG header";
        return false;
      }
      w = Be32(b, 16);
      h = Be32(b, 20);
      break;
    case Kind::Bmp: {
      if (b.size() < 26) {
        error = "truncated BMP header";
        return false;
      }
      if (Le32(b, 14) == 12) {
        w = Le16(b, 18);
        h = Le16(b, 20);
      } else {
        w = static_cast<int32_t>(Le32(b, 18));
        h = static_cast<int32_t>(Le32(b, 22));
        if (h < 0) h = -h;
      }
      break;
    }
    case Kind::Jpeg:
      if (!JpegSize(b, w, h)) {
        error = "JPEG without a frame header";
        return false;
      }
      break;
    case Kind::Tga:
      w = Le16(b, 12);
      h = Le16(b, 14);
      break;
    case Kind::Pnm:
      if (!PnmSize(b, w, h)) {
        error = "truncated PNM header";
        return false;
      }
      break;
    default:
      error = "unknown image format";
      return false;
  }
  if (!SideOk(w, h)) {
    error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
    return false;
  }
  // No real picture packs more pixels into its file than this (even a 1-bit deflated
  // PNG stays below it), so a tiny file cannot make the decoder allocate a huge one.
  constexpr int64_t kMaxRatio = 40000, kSlack = int64_t{1} << 20;
  if (w * h * 4 > static_cast<int64_t>(b.size()) * kMaxRatio + kSlack) {
    error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " larger than the file can hold";
    return false;
  }
  return true;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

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

// --- DDS -------------------------------------------------------------------------

constexpr uint32_t kDdsHeaderBytes = 128;  // magic and header
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;

uint32_t FourCC(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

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
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "unsupported DDS bit count " + std::to_string(bits);
    return false;
  }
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
  if (bytes.size() < kDdsHeaderBytes || !StartsWith(bytes, "DDS ")) {
    error = "truncated DDS header";
    return false;
  }
  if (Le32(bytes, 4) != 124 || Le32(bytes, 76) != 32) {
    error = "corrupt DDS header";
    return false;
  }
  const int64_t h = Le32(bytes, 12), w = Le32(bytes, 16);
  if (!SideOk(w, h)) {
    error = "DDS size out of range";
    return false;
  }
  const uint32_t flags = Le32(bytes, 80), fourcc = Le32(bytes, 84), bits = Le32(bytes, 88);
  const std::array<uint32_t, 4> masks{Le32(bytes, 92), Le32(bytes, 96), Le32(bytes, 100), Le32(bytes, 104)};
  const std::string_view data = bytes.substr(kDdsHeaderBytes);
  Image image(static_cast<int32_t>(w), static_cast<int32_t>(h));
  bool ok = false;
  if (flags & kDdpfFourCC) {
    if (fourcc == FourCC("DXT1")) {
      ok = DecodeDxt(data, 1, image, error);
    } else if (fourcc == FourCC("DXT2") || fourcc == FourCC("DXT3")) {
      ok = DecodeDxt(data, 3, image, error);
    } else if (fourcc == FourCC("DXT4") || fourcc == FourCC("DXT5")) {
      ok = DecodeDxt(data, 5, image, error);
    } else {
      error = "unsupported DDS compression";
    }
  } else if (flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha)) {
    ok = DecodeMasked(data, flags, bits, masks, image, error);
  } else {
    error = "unsupported DDS pixel format";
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
  SDL_RWops* mem = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (!mem) return {};
  if (save(surface.get(), mem) != 0) {
    SDL_RWclose(mem);
    return {};
  }
  const Sint64 used = SDL_RWtell(mem);
  SDL_RWclose(mem);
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
