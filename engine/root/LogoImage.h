#pragma once
// The engine's logo: a 256 x 256 JPEG file compiled into the library. The build makes
// its source with tools/logogen.
#include <cstdint>
#include <span>

namespace kwz {

std::span<const uint8_t> LogoJpeg();

}  // namespace kwz
