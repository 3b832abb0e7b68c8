#pragma once
// A fixture for the map and background drawers: the recording display, two 128 x 128
// textures in slots 1 and 2, four sprites, a 640 x 480 screen, Delta 1, the virtual clock
// and a seeded random sequence.
#include <gtest/gtest.h>

#include <memory>

#include <kwz210/Clock.h>
#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"
#include "maps/MapLayer.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {

class MapDrawFixture : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    CoreState& s = State();
    ResetMapTables();
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    SpriteLayer().SpriteTable.Reset(4);
    s.DirectionX = s.DirectionY = 0;
    s.MouseX = s.MouseY = 0;
    PutSlot(1, Gradient(128, 128));
    PutSlot(2, Gradient(128, 128));
    clock = UseVirtualClock(1000);
    SeedRandom(7);
    map = detail::MakeService<Map>();
  }
  void TearDown() override {
    CoreState& s = State();
    ResetMapTables();
    SpriteLayer().SpriteTable.Reset(0);
    s.ScreenWidth = s.ScreenHeight = 0;
    UseClock(nullptr);
    TextureFixture::TearDown();
  }

  // A map of columns x rows tiles of 32 x 32 from two textures of 3 x 3 tiles (tile
  // numbers 1..18), drawn over a draw area of across x down tiles at the screen's corner.
  void InitMap(int32_t columns, int32_t rows, int32_t across, int32_t down, int32_t layers = 1) {
    map->Init(32, 32, columns, rows, 128, 128, 3, 3, 2, 1, layers);
    map->SetDrawArea(0, 0, across, down);
  }
  SpriteRecord& Sprite(int32_t i) { return SpriteLayer().SpriteTable[i]; }
  // The quads drawn since the last call, and the recorder emptied.
  std::vector<platform::RecordedDraw> TakeDraws() {
    std::vector<platform::RecordedDraw> d;
    d.swap(recorder->draws);
    return d;
  }

  std::shared_ptr<VirtualClock> clock;
  std::shared_ptr<Map> map;
};

}  // namespace kwz::test
