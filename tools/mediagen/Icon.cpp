// The desktop icon: the Mossling on a clear square, for the installed game's menu entry.
#include "Art.h"
#include "Canvas.h"
#include "Media.h"

namespace media {

void WriteIcon(const fs::path& path, int size) {
  Surface img(size, size);
  // The figure's 64 x 96 frame, scaled to the square's height and centred across it.
  const double scale = size / 96.0;
  DrawMossling(img.cr(), (size - 64 * scale) / 2, 0, scale, 0, false);
  img.WritePng(path);
}

}  // namespace media
