/*
 * Keeps the sprite layer's hit zones, boxes and circles held by index in one shared table. Init
 * sizes that table and discards its earlier contents; the setters then fill and enable single
 * records, and the move operations shift them in place. The two checks scan the same table from
 * index 1 and report the first enabled zone that a given box or circle touches, or 0.
 */
#include <kwz210/Zone.h>

#include <string>
#include <utility>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

constexpr int32_t kBoxZone = 1;
constexpr int32_t kCircleZone = 0;

IndexedTable<KWZZoneInfo, 0>& Zones() { return SpriteLayer().ZoneTable; }

// The lowest enabled zone 1..TotalZones for which `hits` holds; 0 when none.
template <class HitTest>
int32_t FirstZoneHit(HitTest hits) {
  const IndexedTable<KWZZoneInfo, 0>& zones = Zones();
  for (int32_t i = 1; i <= zones.Last(); ++i) {
    const KWZZoneInfo& zone = zones[i];
    if (zone.Enabled && hits(zone)) return i;
  }
  return 0;
}

// The directions come by value, so scaling stays local and MoveAll can hand the same unscaled pair
// to each zone. With a delta of 16, an xDir of 0.5 moves the zone by 8.
void MoveZone(KWZZoneInfo& zone, float xDir, float yDir, bool withDelta) {
  if (withDelta) {
    const float delta = State().Delta;
    xDir *= delta;
    yDir *= delta;
  }
  zone.X += xDir;
  zone.Y += yDir;
}

}  // namespace

void Zone::SetAsBox(int32_t Index, float Xpos, float Ypos, float Width, float Height) {
  KWZZoneInfo& zone = Zones()[Index];
  zone.X = Xpos;
  zone.Y = Ypos;
  zone.Width = Width;
  zone.Height = Height;
  zone.Type = kBoxZone;
  zone.Enabled = true;
}

// Width and Height keep what an earlier box left there, and GetInfo returns them too; Type decides
// which fields count.
void Zone::SetAsCircle(int32_t Index, float Xpos, float Ypos, float Radius) {
  KWZZoneInfo& zone = Zones()[Index];
  zone.X = Xpos;
  zone.Y = Ypos;
  zone.Radius = Radius;
  zone.Type = kCircleZone;
  zone.Enabled = true;
}

bool Zone::Enabled(int32_t Index) const { return Zones()[Index].Enabled; }

void Zone::Enabled(int32_t Index, bool value) { Zones()[Index].Enabled = value; }

int32_t Zone::GetType(int32_t Index) const { return Zones()[Index].Type; }

KWZZoneInfo Zone::GetInfo(int32_t Index) const { return Zones()[Index]; }

void Zone::MoveAll(float XDir, float YDir, bool WithDelta) {
  IndexedTable<KWZZoneInfo, 0>& zones = Zones();
  for (int32_t i = 1; i <= zones.Last(); ++i) MoveZone(zones[i], XDir, YDir, WithDelta);
}

int32_t Zone::CheckBox(float Xpos, float Ypos, float Width, float Height) const {
  return FirstZoneHit([&](const KWZZoneInfo& zone) {
    if (zone.Type == kBoxZone) {
      return CollideBoxes(Xpos, Ypos, Width, Height, zone.X, zone.Y, zone.Width, zone.Height);
    }
    // A type other than kBoxZone is tested as a circle. The circle's values go first, whichever
    // side it comes from.
    return CollideCircleBox(zone.X, zone.Y, zone.Radius, Xpos, Ypos, Width, Height);
  });
}

int32_t Zone::CheckCircle(float Xpos, float Ypos, float Radius) const {
  return FirstZoneHit([&](const KWZZoneInfo& zone) {
    if (zone.Type == kBoxZone) {
      return CollideCircleBox(Xpos, Ypos, Radius, zone.X, zone.Y, zone.Width, zone.Height);
    }
    return CollideCircles(Xpos, Ypos, Radius, zone.X, zone.Y, zone.Radius);
  });
}

void Zone::Init(int32_t TotalZones) {
  if (TotalZones < 0) {
    Raise(err::InvalidProcedureCall, "Zone.Init", "Zone count " + std::to_string(TotalZones) + " is below 0");
  }
  // Built aside and swapped in, so a table too large to hold leaves the old one whole.
  IndexedTable<KWZZoneInfo, 0> fresh(TotalZones);
  // After the swap fresh holds the former table and frees it on return.
  std::swap(Zones(), fresh);
}

void Zone::Move(int32_t Index, float XDir, float YDir, bool WithDelta) {
  MoveZone(Zones()[Index], XDir, YDir, WithDelta);
}

}  // namespace kwz
