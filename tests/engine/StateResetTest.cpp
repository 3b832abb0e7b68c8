// The reset between tests: each layer's part of the thread's engine state comes back as a
// fresh thread finds it, lets go of what it held, and leaves the other parts alone.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <kwz210/Clock.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/StateReset.h"
#include "maps/MapLayer.h"
#include "root/EngineState.h"
#include "sprites/SpriteLayer.h"
#include "support/RecordingNull.h"

namespace kwz::test {
namespace {

// What a fresh thread's state holds for the values these tests change.
struct Fresh {
  // Three of these start values are ones the tests reject: a total of -1, a map marked initialized
  // and a null link. If the probe thread never filled them in, the checks on them would fail.
  float randoms[3] = {};
  int32_t screenWidth = -1;
  bool logState = true;
  size_t textureSlots = 99;
  int32_t spriteTotal = -1;
  bool mapInitialized = true;
  const UpperLayers* above = nullptr;
};

// Reads the values on a new thread and copies them out, since the state belongs to that thread.
// The join ends the thread before the captured local is returned. The pointer in above outlives
// the thread and is only compared, never followed.
Fresh FromAFreshThread() {
  Fresh fresh;
  std::thread([&] {
    const CoreState& s = State();
    fresh.screenWidth = s.ScreenWidth;
    fresh.logState = s.LogState;
    fresh.textureSlots = s.TextureSlots.size();
    for (float& r : fresh.randoms) r = NextRandom();
    fresh.spriteTotal = SpriteLayer().SpriteTotal();
    fresh.mapInitialized = MapLayer().Map.MapInitialized;
    fresh.above = s.Above;
  }).join();
  return fresh;
}

// Puts non-default values into the core, sprite and map parts. The tests read several back by
// number: screen width 800, 3 anims, 10 sprites. MapView sits in the core's struct, yet the map
// reset has to clear it.
void FillEveryPart() {
  CoreState& s = State();
  s.MediaPath = "somewhere/";
  s.LogState = true;
  s.ScreenWidth = 800;
  s.TextureSlots.assign(5, TextureSlot{});
  s.KeyboardState[30] = 128;
  s.HighScoreValues[1] = 5000;
  s.AnimTable.Reset(3);
  SeedRandom(7);
  SpriteLayer().SpriteTable.Reset(10);
  SpriteLayer().MiscAddX = 3;
  MapLayer().Map.TileWidth = 32;
  MapLayer().Map.MapInitialized = true;
  s.MapView.X = 40;
  s.MapView.ScreenY = 8;
  MapLayer().Backgrounds.Stars.StarTable.Reset(5);
  MapLayer().StarfieldReady = true;
}

TEST(StateResetTest, TheWholeStateComesBackAsAFreshThreadFindsIt) {
  FillEveryPart();
  // Another thread has a state of its own, untouched by this one's.
  const Fresh fresh = FromAFreshThread();
  // If threads shared one state, these two would read the 10 sprites and the initialized map
  // filled in above.
  EXPECT_EQ(fresh.spriteTotal, 0);
  EXPECT_FALSE(fresh.mapInitialized);
  auto display = MakeRecordingDisplay();
  // The weak pointer watches the display without owning it. The display is then moved, not copied,
  // into the state, because a strong reference left in this test would keep held from expiring.
  const std::weak_ptr<RecordingDisplay> held = display;
  State().Display = std::move(display);
  const std::shared_ptr<VirtualClock> clock = UseVirtualClock(1234);

  ResetEngineState();

  const CoreState& s = State();
  EXPECT_EQ(s.MediaPath, "");
  EXPECT_EQ(s.LogState, fresh.logState);
  EXPECT_EQ(s.ScreenWidth, fresh.screenWidth);
  EXPECT_EQ(s.TextureSlots.size(), fresh.textureSlots);
  EXPECT_EQ(s.KeyboardState[30], 0);
  EXPECT_EQ(s.HighScoreValues[1], 0);
  EXPECT_EQ(s.AnimTotal(), 0);
  // Each draw advances the generator, so this loop has to make the first draws after the reset to
  // meet the fresh thread's sequence from its start.
  for (const float r : fresh.randoms) EXPECT_EQ(NextRandom(), r);
  EXPECT_EQ(SpriteLayer().SpriteTotal(), 0);
  EXPECT_EQ(SpriteLayer().MiscAddX, 0);
  EXPECT_EQ(MapLayer().Map.TileWidth, 0);
  EXPECT_FALSE(MapLayer().Map.MapInitialized);
  EXPECT_EQ(s.MapView.X, 0);
  EXPECT_EQ(s.MapView.ScreenY, 0);
  EXPECT_EQ(MapLayer().Backgrounds.Stars.StarTable.Last(), 0);
  EXPECT_FALSE(MapLayer().StarfieldReady);
  EXPECT_TRUE(held.expired()) << "the state still holds the display";
  // The local pointer is the one owner that may remain, hence a count of 1, not 0.
  EXPECT_EQ(clock.use_count(), 1) << "the state still holds the test's clock";
  // The core still asks the layers above, as in a fresh thread.
  ASSERT_NE(fresh.above, nullptr);
  EXPECT_EQ(s.Above, fresh.above);
}

// Each block fills everything again, because the reset before it has emptied one part. It then
// checks that this part is empty and that values in the other parts still stand.
TEST(StateResetTest, EachPartLeavesTheOthersAlone) {
  FillEveryPart();
  ResetSpriteTables();
  EXPECT_EQ(SpriteLayer().SpriteTotal(), 0);
  EXPECT_EQ(SpriteLayer().MiscAddX, 0);
  EXPECT_EQ(State().ScreenWidth, 800);
  EXPECT_EQ(State().AnimTotal(), 3);
  EXPECT_TRUE(MapLayer().Map.MapInitialized);

  FillEveryPart();
  ResetMapTables();
  EXPECT_FALSE(MapLayer().Map.MapInitialized);
  EXPECT_EQ(State().MapView.X, 0);  // the camera goes with its map
  EXPECT_EQ(State().MapView.ScreenY, 0);
  EXPECT_EQ(MapLayer().Backgrounds.Stars.StarTable.Last(), 0);
  EXPECT_FALSE(MapLayer().StarfieldReady);
  EXPECT_EQ(SpriteLayer().SpriteTotal(), 10);
  EXPECT_EQ(State().MediaPath, "somewhere/");

  FillEveryPart();
  // Taken before the reset, so that the link is compared with its own earlier value and not with a
  // fresh thread's.
  const UpperLayers* above = State().Above;
  ResetCoreState();
  EXPECT_EQ(State().MediaPath, "");
  EXPECT_EQ(State().HighScoreValues[1], 0);
  EXPECT_EQ(State().AnimTotal(), 0);
  EXPECT_EQ(State().Above, above) << "the core lost its link to the layers above";
  EXPECT_EQ(SpriteLayer().SpriteTotal(), 10);
  EXPECT_TRUE(MapLayer().Map.MapInitialized);
  EXPECT_TRUE(MapLayer().StarfieldReady);
}

}  // namespace
}  // namespace kwz::test
