#pragma once
// The image codec's formats, one file each: what each file format declares about its
// picture, and the readers that are our own. ImageCodec.cpp tells the formats apart and
// checks every declared size the same way before anything is decoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace kwz::platform {

enum class ImageKind { Png, Jpeg, Bmp, Tga, Pnm, Dds, Unknown };

// What a file declares: its picture's size and the fewest bytes a file of that size
// holds, whole file counted: uncompressed pixels in full, compressed ones at the most
// their format's coding can pack into a byte. A reader sets leastBytes only when both
// sides are within range (so that the sums cannot overflow).
struct DeclaredImage {
  int64_t width = 0, height = 0;
  int64_t leastBytes = 0;
};

// Both sides within 1..MaxImageSide.
bool ImageSidesOk(int64_t width, int64_t height);

// Each reads the size its format declares; false with error when the header cannot be
// read. A size out of range is left for the shared check to refuse.
bool DdsDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);
bool BmpDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);
bool TgaDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);
bool PnmDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);
bool PngDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);
bool JpegDeclared(std::string_view bytes, DeclaredImage& d, std::string& error);

// The check every format passes before anything is allocated for its pixels: the
// declared size is within MaxImageSide and MaxImagePixels and the file holds the bytes
// that size needs.
bool DeclaredSizeOk(ImageKind kind, std::string_view bytes, std::string& error);

// Level 0 of the first surface of a DDS file whose declared size passed the check.
bool DecodeDdsPixels(std::string_view bytes, Image& out, std::string& error);

// Any other format, through SDL_image.
bool DecodeWithSdl(ImageKind kind, std::string_view bytes, Image& out, std::string& error);

}  // namespace kwz::platform
