#include "maps/MapLayer.h"

#include <utility>

#include "core/CoreState.h"
#include "core/StateReset.h"

namespace kwz {

void InstallMap(MapState&& fresh) {
  MapLayer().Map = std::move(fresh);
  State().MapView = MapViewRecord{};
}

void ResetMapTables() {
  Renew(MapLayer());
  // The camera is the map's, though it lives in the core's part where the sprites read it.
  State().MapView = MapViewRecord{};
}

}  // namespace kwz
