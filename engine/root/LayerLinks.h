#pragma once
// The root's answer to what the lower layers ask of the layers above them: the core's
// UpperLayers, and the functions a layer declares and the root defines (MapTileImage).
#include "core/UpperLayers.h"

namespace kwz {

// One for the process: it holds nothing, and asks the calling thread's layers.
const UpperLayers& LayerLinks();

}  // namespace kwz
