#pragma once
// A fixture for the per-frame sprite steps: four activated sprites that are on, a fresh
// animation table and Delta 10 ms.
#include <gtest/gtest.h>

#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace kwz::test {

class SpriteStepFixture : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    State().Delta = 10;
    detail::MakeService<Sprite>()->Init(4);
    for (int32_t s = 1; s <= 4; ++s) {
      ResetSpriteRecord(s);
      S(s).Enabled = 1;
    }
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    State().Delta = 0;
  }
  SpriteRecord& S(int32_t s) { return SpriteLayer().SpriteTable[s]; }
};

}  // namespace kwz::test
