// The reset between tests: each part of the thread's engine state comes back as a fresh
// thread finds it, lets go of what it held, and leaves the other parts alone.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <kwz210/Clock.h>
#include "core/EngineState.h"
#include "core/Globals.h"
#include "core/StateReset.h"
#include "support/RecordingNull.h"

namespace kwz::test {
namespace {

// What a fresh thread's state holds for the values these tests change.
struct Fresh {
  float randoms[3] = {};
  int32_t screenWidth = -1;
  bool logState = true;
  size_t textureSlots = 99;
};

Fresh FromAFreshThread() {
  Fresh fresh;
  std::thread([&] {
    const EngineState& s = State();
    fresh.screenWidth = s.ScreenWidth;
    fresh.logState = s.LogState;
    fresh.textureSlots = s.TextureSlots.size();
    for (float& r : fresh.randoms) r = NextRandom();
  }).join();
  return fresh;
}

void FillEveryPart() {
  EngineState& s = State();
  s.MediaPath = "somewhere/";
  s.LogState = true;
  s.ScreenWidth = 800;
  s.TextureSlots.assign(5, TextureSlot{});
  s.KeyboardState[30] = 128;
  s.HighScoreValues[1] = 5000;
  SeedRandom(7);
  s.Sprites.SpriteTable.Reset(10);
  s.Sprites.MiscAddX = 3;
  s.Maps.TileWidth = 32;
  s.Maps.MapInitialized = true;
  s.Backgrounds.Stars.StarTable.Reset(5);
  s.StarfieldReady = true;
}

TEST(StateResetTest, TheWholeStateComesBackAsAFreshThreadFindsIt) {
  const Fresh fresh = FromAFreshThread();
  FillEveryPart();
  auto display = MakeRecordingDisplay();
  const std::weak_ptr<RecordingDisplay> held = display;
  State().Display = std::move(display);
  const std::shared_ptr<VirtualClock> clock = UseVirtualClock(1234);

  ResetEngineState();

  const EngineState& s = State();
  EXPECT_EQ(s.MediaPath, "");
  EXPECT_EQ(s.LogState, fresh.logState);
  EXPECT_EQ(s.ScreenWidth, fresh.screenWidth);
  EXPECT_EQ(s.TextureSlots.size(), fresh.textureSlots);
  EXPECT_EQ(s.KeyboardState[30], 0);
  EXPECT_EQ(s.HighScoreValues[1], 0);
  for (const float r : fresh.randoms) EXPECT_EQ(NextRandom(), r);
  EXPECT_EQ(s.Sprites.SpriteTotal(), 0);
  EXPECT_EQ(s.Sprites.MiscAddX, 0);
  EXPECT_EQ(s.Maps.TileWidth, 0);
  EXPECT_FALSE(s.Maps.MapInitialized);
  EXPECT_EQ(s.Backgrounds.Stars.StarTable.Last(), 0);
  EXPECT_FALSE(s.StarfieldReady);
  EXPECT_TRUE(held.expired()) << "the state still holds the display";
  EXPECT_EQ(clock.use_count(), 1) << "the state still holds the test's clock";
}

TEST(StateResetTest, EachPartLeavesTheOthersAlone) {
  FillEveryPart();
  ResetSpriteTables();
  EXPECT_EQ(State().Sprites.SpriteTotal(), 0);
  EXPECT_EQ(State().Sprites.MiscAddX, 0);
  EXPECT_EQ(State().ScreenWidth, 800);
  EXPECT_TRUE(State().Maps.MapInitialized);

  FillEveryPart();
  ResetMapTables();
  EXPECT_FALSE(State().Maps.MapInitialized);
  EXPECT_EQ(State().Backgrounds.Stars.StarTable.Last(), 0);
  EXPECT_FALSE(State().StarfieldReady);
  EXPECT_EQ(State().Sprites.SpriteTotal(), 10);
  EXPECT_EQ(State().MediaPath, "somewhere/");

  FillEveryPart();
  ResetCoreState();
  EXPECT_EQ(State().MediaPath, "");
  EXPECT_EQ(State().HighScoreValues[1], 0);
  EXPECT_EQ(State().Sprites.SpriteTotal(), 10);
  EXPECT_TRUE(State().Maps.MapInitialized);
  EXPECT_TRUE(State().StarfieldReady);
}

}  // namespace
}  // namespace kwz::test
