#pragma once
// The tile-map layer's part of the calling thread's engine state: the map, the starfield,
// tilers and backdrops. The root holds the whole state and defines the accessor; the map
// services reach their tables only through it. The map's camera lives with the core
// (MapView), where the sprites below read it.
#include "maps/BackgroundTables.h"
#include "maps/MapState.h"

namespace kwz {

struct MapLayerState {
  MapState Map;
  bool StarfieldReady = false;  // set by Starfield.Init
  BackgroundState Backgrounds;  // starfield, tilers, backdrops
};

MapLayerState& MapLayer();

// Puts a freshly built map in force, its camera at 0, 0 and its draw area at the screen's
// top-left.
void InstallMap(MapState&& fresh);

// Puts the map, its view and the backgrounds back as a fresh thread finds them.
void ResetMapTables();

}  // namespace kwz
