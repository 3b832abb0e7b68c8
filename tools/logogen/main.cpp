// Logo generator: draws the engine's logo and writes it as a JPEG file and as the C++
// source that embeds it in the engine library.
//   logogen <logo.jpg> <source.cpp>
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "LogoArt.h"
#include "LogoFiles.h"

namespace {

// One deleter serves both owners below, because the pointer type picks the overload.
struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: logogen <logo.jpg> <source.cpp>\n");
    return 2;
  }
  try {
    const std::filesystem::path jpegPath = argv[1];
    const std::filesystem::path sourcePath = argv[2];
    std::unique_ptr<cairo_surface_t, CairoFree> picture(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, logogen::kLogoSize, logogen::kLogoSize));
    {
      // The inner block ends the context before the picture is encoded, while the surface outlives
      // it for WriteJpeg.
      std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(picture.get()));
      logogen::DrawLogo(cr.get());
      // Cairo keeps the first error in the context and ignores later calls, so one check after all
      // the drawing is enough. A surface that could not be created also shows up here.
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(cairo_status_to_string(cairo_status(cr.get())));
    }
    // A bare file name has an empty parent, which create_directories would reject.
    if (!jpegPath.parent_path().empty()) std::filesystem::create_directories(jpegPath.parent_path());
    if (!sourcePath.parent_path().empty()) std::filesystem::create_directories(sourcePath.parent_path());
    const std::string jpeg = logogen::WriteJpeg(picture.get(), jpegPath, 92);
    // The source embeds the very bytes read back from the JPEG file, so the two outputs match.
    logogen::ReplaceFile(sourcePath, logogen::LogoSource(jpeg));
    std::printf("logogen: %zu bytes of logo\n", jpeg.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logogen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
