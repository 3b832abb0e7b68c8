/*
 * Forwards the lower layers' questions to the sprite and map code, one call for each, through an
 * adapter without state.
 */
#include "root/LayerLinks.h"

#include "maps/MapCells.h"
#include "maps/MapOverlay.h"
#include "sprites/MapTiles.h"
#include "sprites/SpriteRecords.h"

namespace kwz {

namespace {

class Links final : public UpperLayers {
 public:
  int32_t ActiveSpriteCount() const override { return CountEnabledSprites(); }
  std::string MapOverlayText(float x, float y) const override { return maps::OverlayText(x, y); }
};

}  // namespace

KWZMapTileRect MapTileImage(int32_t tile) { return maps::TileImage(tile); }

const UpperLayers& LayerLinks() {
  // Built on the first call, and once even if several threads make it together.
  static const Links links;
  return links;
}

}  // namespace kwz
