#pragma once
// Sprite movement engines and splines. Every object works on the engine-wide sprite and
// spline tables.
#include <cstdint>
#include <string>

#include "Object.h"

namespace kwz {

class SpriteEngine {
 public:
  explicit SpriteEngine(ServiceKey) {}

  // Replaces the spline table with the spline file of the media folder: a count, then
  // eight numbers per segment, each stored floored. False, with "Error: (SplineLoad)" in
  // the log and the table as it was, for a missing, truncated or malformed file.
  bool SplineLoad(const std::string& FileNameOnly);
  // Stores one segment, floored, in slot Index (0 or more; below 0 raises error 9); the
  // table grows to Index with zero segments between.
  void SplineAdd(int32_t Index, float StartX, float StartY, float Bend1X, float Bend1Y, float StopX, float StopY,
                 float Bend2X, float Bend2Y);
};

}  // namespace kwz
