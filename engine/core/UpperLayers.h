#pragma once
// What the core shows of the layers above it (the scene's information overlay), asked of
// them through this interface so that the core never includes their tables. The root
// gives the state its implementation when it puts the engine state together.
#include <cstdint>
#include <string>

namespace kwz {

class UpperLayers {
 public:
  virtual ~UpperLayers() = default;

  // The sprites switched on.
  virtual int32_t ActiveSpriteCount() const = 0;
  // The map's part of the overlay for a screen point: its camera and the tile under the
  // point; empty while there is no map.
  virtual std::string MapOverlayText(float x, float y) const = 0;
};

}  // namespace kwz
