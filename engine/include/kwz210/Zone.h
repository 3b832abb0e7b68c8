#pragma once
// Zones: a numbered table of invisible boxes and circles in world pixels that belong to no
// sprite, tested against a given box or circle. The table is engine-wide; the class keeps
// nothing of its own. Members stand in their interface slot order.
//
// Zones are numbered 0..TotalZones; the checks and MoveAll walk 1..TotalZones, so zone 0
// can be set, read and moved but is never reported. A zone outside the table, or any zone
// before Init, raises error 9.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Zone {
 public:
  explicit Zone(ServiceKey) {}

  // Makes zone Index a box from (Xpos, Ypos) and switches it on; its radius stays.
  void SetAsBox(int32_t Index, float Xpos, float Ypos, float Width, float Height);
  // Makes zone Index a circle about (Xpos, Ypos) and switches it on; its box size stays.
  void SetAsCircle(int32_t Index, float Xpos, float Ypos, float Radius);
  bool Enabled(int32_t Index) const;
  // Hides a zone from the checks, or shows it again, without changing its shape.
  void Enabled(int32_t Index, bool value);
  // 1 box, 0 circle.
  int32_t GetType(int32_t Index) const;
  KWZZoneInfo GetInfo(int32_t Index) const;
  // Moves every zone 1..TotalZones, on or off; by XDir, YDir times Delta when WithDelta.
  void MoveAll(float XDir, float YDir, bool WithDelta = false);
  // The lowest enabled zone that the box meets; 0 when none.
  int32_t CheckBox(float Xpos, float Ypos, float Width, float Height) const;
  // The lowest enabled zone that the circle meets; 0 when none.
  int32_t CheckCircle(float Xpos, float Ypos, float Radius) const;
  // A fresh table of zones 0..TotalZones, all off, all circles of radius 0 at (0, 0).
  // A negative count, or one too large to hold, raises error 5 and keeps the old table.
  void Init(int32_t TotalZones);
  void Move(int32_t Index, float XDir, float YDir, bool WithDelta = false);
};

}  // namespace kwz
