#pragma once
// Image files in and out of memory. PNG, JPEG, BMP, TGA and PPM are decoded by SDL_image;
// DDS (uncompressed formats and DXT1/3/5) is read by our own reader. Whatever the format,
// the size a file claims is checked against what its bytes can encode and against
// MaxImageSide and MaxImagePixels before anything is allocated for its pixels. Each
// format has a file of its own (ImageDds.cpp, ...).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace kwz::platform {

// The largest width or height of a picture the engine accepts or makes.
inline constexpr int32_t MaxImageSide = 16384;

// The most pixels a decoded picture may have: 8192 x 8192 (64 Mi). It bounds memory: a
// picture is held as ARGB, 4 bytes a pixel, so one at the limit takes 256 MiB, and a load
// holds it at most twice at once (the decoder's surface and the picture it is converted
// into, then the slot's pixels and the texture), about 512 MiB at worst; a 16384 x 16384
// picture would take 1 GiB a copy and 2 GiB in all. 8192 x 8192 is also the largest texture that GPUs take in general:
// Direct3D 10-class hardware must take 8192 a side and its OpenGL drivers report at least
// that, and SDL's renderers refuse a texture past the side their driver reports (only the
// software renderer has no such limit). A picture may be longer on one side, up to
// MaxImageSide (the side Direct3D 11-class hardware takes), while it keeps to the count.
inline constexpr int64_t MaxImagePixels = int64_t{8192} * 8192;

// A picture of width x height is one the engine takes: at least 1 and at most
// MaxImageSide a side, and at most MaxImagePixels in all.
bool WithinPictureLimits(int64_t width, int64_t height);

// Decodes an image file held in memory, of any format above told by its first bytes (of
// a DDS file, level 0 of its first surface). On failure out is left empty and error says
// why.
bool DecodeImage(std::string_view bytes, Image& out, std::string& error);

// A DDS file of 32-bit A8R8G8B8 pixels, one level.
std::string EncodeDds(const Image& image);

// A 32-bit BMP file with an alpha mask (version 4 header), rows bottom to top.
std::string EncodeBmp(const Image& image);

// A PNG file through SDL_image; empty on failure.
std::string EncodePng(const Image& image);

// A JPEG file (no alpha) through SDL_image; empty on failure.
std::string EncodeJpeg(const Image& image, int quality = 90);

// An uncompressed 32-bit TGA file with its alpha, rows top to bottom.
std::string EncodeTga(const Image& image);

// A binary PPM file (P6, no alpha).
std::string EncodePpm(const Image& image);

}  // namespace kwz::platform
