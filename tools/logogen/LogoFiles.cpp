#include "LogoFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace logogen {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

}  // namespace

std::string WriteJpeg(cairo_surface_t* picture, const std::filesystem::path& path, int quality) {
  cairo_surface_flush(picture);
  // Cairo's ARGB32 is one native-endian word per pixel, as SDL's ARGB8888; the picture is
  // opaque, so its premultiplied colours are the plain ones.
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
      cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
      SDL_PIXELFORMAT_ARGB8888));
  if (!surface) throw std::runtime_error(std::string("cannot wrap the picture: ") + SDL_GetError());
  const std::filesystem::path temp = path.string() + ".tmp";
  if (IMG_SaveJPG(surface.get(), temp.c_str(), quality) != 0) {
    std::filesystem::remove(temp);
    throw std::runtime_error(std::string("cannot encode the JPEG: ") + IMG_GetError());
  }
  std::filesystem::rename(temp, path);
  std::string bytes = ReadAll(path);
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8)
    throw std::runtime_error("the encoder wrote no JPEG");
  return bytes;
}

std::string LogoSource(std::string_view jpeg) {
  std::string out =
      "// Made by tools/logogen: the engine's logo as a JPEG file. Do not edit.\n"
      "#include \"root/LogoImage.h\"\n\n"
      "namespace kwz {\n\nnamespace {\n"
      "const uint8_t kLogoJpeg[] = {";
  char cell[8];
  for (size_t i = 0; i < jpeg.size(); ++i) {
    out += i % 16 == 0 ? "\n   " : "";
    std::snprintf(cell, sizeof cell, " %u,", static_cast<unsigned>(static_cast<unsigned char>(jpeg[i])));
    out += cell;
  }
  out +=
      "\n};\n}  // namespace\n\n"
      "std::span<const uint8_t> LogoJpeg() { return kLogoJpeg; }\n\n"
      "}  // namespace kwz\n";
  return out;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view data) {
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temp);
      throw std::runtime_error("cannot write " + temp.string());
    }
  }
  std::filesystem::rename(temp, path);
}

}  // namespace logogen
