#pragma once
// The map's part of the scene's information overlay.
#include <string>

namespace kwz::maps {

// " Map= x/y Tile= t": the camera in whole pixels and the tile of layer 1 under the screen
// point (0 while it is being removed, -1 outside the map's view); empty before Map.Init.
std::string OverlayText(float x, float y);

}  // namespace kwz::maps
