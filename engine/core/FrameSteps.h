#pragma once
// The frame's gamma ramp and overlay text.
#include <array>
#include <cstdint>
#include <string>

namespace kwz {

// The 16-bit ramp that a gamma factor gives (the same for red, green and blue).
std::array<uint16_t, 256> GammaRamp(float factor);

// The information overlay's text for the current state.
std::string OverlayText();

}  // namespace kwz
