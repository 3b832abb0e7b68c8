// PNG files: the size the IHDR chunk declares. SDL_image reads and writes them.
#include "platform/ByteOrder.h"
#include "platform/ImageFormats.h"

namespace kwz::platform {

bool PngDeclared(std::string_view b, DeclaredImage& d, std::string& error) {
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
    error = "truncated PNG header";
    return false;
  }
  d.width = Be32(b, 16);
  d.height = Be32(b, 20);
  return true;
}

}  // namespace kwz::platform
