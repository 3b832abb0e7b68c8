#pragma once
// The pieces of the frame that other services supply, and the gamma ramp.
#include <array>
#include <cstdint>
#include <string>

namespace kwz {

// Reads keyboard and mouse into the engine state (the input steps of Scene.Begin).
void ReadInputDevices();
// Draws the engine's software cursor (the first step of Scene.Render).
void DrawCursor();
// Once a second: notices the end of the music and loops it or plays the next track.
void MusicEndCheck();

// The 16-bit ramp that a gamma factor gives (the same for red, green and blue).
std::array<uint16_t, 256> GammaRamp(float factor);

// The information overlay's text for the current state.
std::string OverlayText();

}  // namespace kwz
