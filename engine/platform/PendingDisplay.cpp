// Until the SDL display lands: no display can be opened.
#include <stdexcept>

#include "platform/Display.h"

namespace kwz::platform {
std::vector<DisplayMode> ListDisplayModes() { return {}; }
std::unique_ptr<Display> Display::Create(const DisplayConfig&) { throw std::runtime_error("No display"); }
}  // namespace kwz::platform
