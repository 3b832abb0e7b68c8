#pragma once
// A fixture for particles and explosions: the recording display, a 256 x 256 texture in
// slots 1 and 2, eight sprites, Delta 1, the angle tables, a seeded random sequence and a
// fresh SpritePFX with its default rings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <kwz210/SpritePFX.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {

class EffectsFixture : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    CoreState& s = State();
    BuildAngleTables();
    s.MapView = MapViewRecord{};
    SpriteLayer().SpriteTable.Reset(8);
    s.AnimTable.Reset(1);
    SpriteLayer().MiscAddX = SpriteLayer().MiscAddY = 0;
    PutSlot(1, Gradient(256, 256));
    PutSlot(2, Gradient(256, 256));
    SeedRandom(7);
    pfx = detail::MakeService<SpritePFX>();
    pfx->Init();
  }
  void TearDown() override {
    CoreState& s = State();
    s.MapView = MapViewRecord{};
    SpriteLayer().SpriteTable.Reset(0);
    s.AnimTable.Reset(0);
    SpriteLayer().Effects = EffectsState{};
    SpriteLayer().MiscAddX = SpriteLayer().MiscAddY = 0;
    TextureFixture::TearDown();
  }

  SpriteRecord& Sprite(int32_t i) { return SpriteLayer().SpriteTable[i]; }
  // An enabled sprite at (x, y), facing up.
  SpriteRecord& OnSprite(int32_t i, float x, float y) {
    SpriteRecord& r = Sprite(i);
    r.Enabled = 1;
    r.X = x;
    r.Y = y;
    return r;
  }
  // The quad draws since the last call, and the recorder emptied.
  std::vector<platform::QuadDraw> TakeQuads() {
    std::vector<platform::QuadDraw> q;
    for (const auto& d : recorder->draws)
      if (d.Type == platform::RecordedDraw::Kind::Quad) q.push_back(d.Quad);
    recorder->draws.clear();
    recorder->quads.clear();
    return q;
  }
  std::vector<platform::BlendMode> TakeBlends() {
    std::vector<platform::BlendMode> b;
    for (const auto& d : recorder->draws) b.push_back(d.Blend);
    TakeQuads();
    return b;
  }

  std::shared_ptr<SpritePFX> pfx;
};

}  // namespace kwz::test
