// The decoder's entry point: tells the format of a file by its first bytes, checks the
// size it declares the same way for every format, and hands it to that format's reader.
#include "platform/ImageCodec.h"

#include <cctype>

#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

bool StartsWith(std::string_view b, std::string_view magic) { return b.substr(0, magic.size()) == magic; }

ImageKind Sniff(std::string_view b) {
  if (StartsWith(b, "DDS ")) return ImageKind::Dds;
  if (StartsWith(b, "\x89PNG\r\n\x1a\n")) return ImageKind::Png;
  if (StartsWith(b, "\xFF\xD8\xFF")) return ImageKind::Jpeg;
  if (StartsWith(b, "BM")) return ImageKind::Bmp;
  if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && std::isspace(static_cast<unsigned char>(b[2])))
    return ImageKind::Pnm;
  // TGA has no magic: a header whose image type is one TGA defines.
  if (b.size() >= 18) {
    const auto type = static_cast<uint8_t>(b[2]);
    const auto mapType = static_cast<uint8_t>(b[1]);
    if (mapType <= 1 && (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
      return ImageKind::Tga;
  }
  return ImageKind::Unknown;
}

bool ReadDeclared(ImageKind kind, std::string_view b, DeclaredImage& d, std::string& error) {
  switch (kind) {
    case ImageKind::Dds: return DdsDeclared(b, d, error);
    case ImageKind::Png: return PngDeclared(b, d, error);
    case ImageKind::Bmp: return BmpDeclared(b, d, error);
    case ImageKind::Jpeg: return JpegDeclared(b, d, error);
    case ImageKind::Tga: return TgaDeclared(b, d, error);
    case ImageKind::Pnm: return PnmDeclared(b, d, error);
    case ImageKind::Unknown: break;
  }
  error = "unknown image format";
  return false;
}

// No real picture packs more pixels into its file than this (even a 1-bit deflated PNG
// stays below it), so a tiny compressed file cannot make the decoder allocate a huge one.
int64_t LeastCompressedBytes(int64_t w, int64_t h) {
  constexpr int64_t kMaxRatio = 40000, kSlack = int64_t{1} << 20;
  return (w * h * 4 - kSlack) / kMaxRatio;
}

}  // namespace

bool ImageSidesOk(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= MaxImageSide && height <= MaxImageSide;
}

bool DeclaredSizeOk(ImageKind kind, std::string_view bytes, std::string& error) {
  DeclaredImage d;
  if (!ReadDeclared(kind, bytes, d, error)) return false;
  const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
  if (!ImageSidesOk(d.width, d.height)) {
    error = "image size " + size + " out of range";
    return false;
  }
  if (d.leastBytes == 0) d.leastBytes = LeastCompressedBytes(d.width, d.height);
  if (d.leastBytes > static_cast<int64_t>(bytes.size())) {
    error = "image size " + size + " larger than the file can hold";
    return false;
  }
  return true;
}

bool DecodeImage(std::string_view bytes, Image& out, std::string& error) {
  out = Image();
  const ImageKind kind = Sniff(bytes);
  if (!DeclaredSizeOk(kind, bytes, error)) return false;
  if (kind == ImageKind::Dds) return DecodeDdsPixels(bytes, out, error);
  return DecodeWithSdl(kind, bytes, out, error);
}

}  // namespace kwz::platform
