/*
 * Allocates width times height pixels set to fill, taking a negative side as zero.
 */
#include "platform/Image.h"

namespace kwz::platform {

Image::Image(int32_t width, int32_t height, uint32_t fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

}  // namespace kwz::platform
