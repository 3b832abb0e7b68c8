#pragma once
// A fresh sprite table of ten sprites with the engine's angle tables built, a set Delta
// and a seeded random sequence, for the movement engine tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "sprites/EngineSteps.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace kwz::test {

// An activated, switched-on sprite with a size x size cell at (x, y), top-left origin;
// its collision box is its cell.
inline SpriteRecord& PlaceSprite(int32_t sprite, float x, float y, int32_t size = 32) {
  SpriteRecord& r = SpriteLayer().SpriteTable[sprite];
  r.Enabled = 1;
  r.X = x;
  r.Y = y;
  r.Width = r.Height = size;
  r.OriginTopLeft = true;
  ResetSpriteRecord(sprite);
  return r;
}

class MoveEngineFixture : public testing::Test {
 protected:
  static constexpr int32_t kSprites = 10;

  void SetUp() override {
    CoreState& s = State();
    SpriteLayer() = SpriteState{};
    SpriteLayer().SpriteTable.Reset(kSprites);
    SpriteLayer().SpriteData.Reset(kSprites);
    s.Pi = 3.14159265358979;
    s.TwoPi = 6.28318530717958;
    s.Delta = 1.0f;
    SpriteLayer().MiscAddX = SpriteLayer().MiscAddY = 0;
    BuildTrigTables();
    BuildAngleTables();
    SeedRandom(7);
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    State().Delta = 1.0f;
  }

  SpriteRecord& R(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }
  void SetDelta(float delta) { State().Delta = delta; }

  SpriteRecord& Place(int32_t sprite, float x, float y, int32_t size = 32) { return PlaceSprite(sprite, x, y, size); }

  // Runs `frames` engine steps; true when one of them switched the sprite off.
  bool Steps(int32_t sprite, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (!StepSpriteEngine(sprite)) return true;
    }
    return false;
  }

  // Where a sprite stands after a frame, and the direction code it shows.
  struct Stop {
    float x, y;
    int32_t code;
  };
  // Steps the sprite one frame per expected stop and checks each; the sprite must stay on.
  void ExpectPath(int32_t sprite, std::initializer_list<Stop> stops) {
    int frame = 0;
    for (const Stop& s : stops) {
      ++frame;
      ASSERT_TRUE(StepSpriteEngine(sprite)) << "frame " << frame;
      EXPECT_NEAR(R(sprite).X, s.x, 1e-3) << "frame " << frame;
      EXPECT_NEAR(R(sprite).Y, s.y, 1e-3) << "frame " << frame;
      EXPECT_EQ(R(sprite).DirectionCode, s.code) << "frame " << frame;
    }
  }

  // The sprite was switched off by the turn-off step.
  void ExpectTurnedOff(int32_t sprite) {
    EXPECT_EQ(R(sprite).Enabled, 0);
    EXPECT_EQ(R(sprite).EngineType, 0);
    EXPECT_EQ(R(sprite).Delay, 0);
  }

  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
};

}  // namespace kwz::test
