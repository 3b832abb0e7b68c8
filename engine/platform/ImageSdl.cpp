// The SDL_image glue: every format but DDS is decoded through it once its declared size
// has passed the codec's check, and PNG and JPEG are written through it.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/ImageCodec.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct RwClose {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;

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

bool DecodeWithSdl(ImageKind kind, std::string_view bytes, Image& out, std::string& error) {
  const RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  // Only the decoder of the kind whose size was checked reads the bytes. (SDL_image's
  // typed load would hand a file that fails its own test to every other decoder it has,
  // SVG and XCF among them, unchecked.)
  const auto load = kind == ImageKind::Tga    ? IMG_LoadTGA_RW
                    : kind == ImageKind::Png  ? IMG_LoadPNG_RW
                    : kind == ImageKind::Jpeg ? IMG_LoadJPG_RW
                    : kind == ImageKind::Pnm  ? IMG_LoadPNM_RW
                                              : IMG_LoadBMP_RW;
  SurfacePtr loaded(load(rw.get()));
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  if (!ImageSidesOk(loaded->w, loaded->h) || int64_t{loaded->w} * loaded->h > MaxImagePixels) {
    error = "image size out of range";
    return false;
  }
  // A picture at the limit takes 256 MiB as ARGB, so no more than two copies of it are
  // alive at once: SDL converts the decoder's surface straight into the picture's own
  // pixels. SDL_ConvertPixels takes no palette, and only a surface's conversion turns its
  // colour key into transparency: such a surface is converted to ARGB first, and let go
  // before the picture is made.
  if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) || SDL_HasColorKey(loaded.get())) {
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!loaded) {
      error = SDL_GetError();
      return false;
    }
  }
  Image image(loaded->w, loaded->h);
  if (SDL_LockSurface(loaded.get()) != 0) {
    error = SDL_GetError();
    return false;
  }
  const int converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                          SDL_PIXELFORMAT_ARGB8888, image.Pixels().data(), image.Width() * 4);
  SDL_UnlockSurface(loaded.get());
  if (converted != 0) {
    error = SDL_GetError();
    return false;
  }
  out = std::move(image);
  return true;
}

std::string EncodePng(const Image& image) {
  return SaveWithSdl(image, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::string EncodeJpeg(const Image& image, int quality) {
  return SaveWithSdl(image, [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

}  // namespace kwz::platform
