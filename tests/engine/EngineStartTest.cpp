// The engine's whole life headless: start-up in both forms, frames, shutdown, the log
// lines each step writes, and a client's calls written with literals.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>

#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Numbers.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "install/LiteralCalls.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Mixer.h"
#include "sprites/SpriteLayer.h"
#include "support/LogBlocks.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

using test::LogTexts;

// Runs the engine from start to shutdown on a virtual clock and checks what it leaves in the
// shared state, on the clock and in data.log. A test first names the temporary folder with Path,
// since the log is looked for there, then starts the engine through Init or StartWindowed and
// reads State() for the result. State and the clock outlive a test, so TearDown puts back what the
// next one relies on. One test stands apart and asks a Device for its settings without starting an
// engine.
class EngineStart : public testing::Test {
 protected:
  void SetUp() override { clock = UseVirtualClock(1000); }
  // Terminate runs here even after a test that has already called it, so a second call must do no
  // harm. It comes first, while the virtual clock is still installed and the temporary folder
  // still exists.
  void TearDown() override {
    engine.Terminate();
    State().LogState = false;
    UseClock(nullptr);
  }
  // The two-step start of a 320 x 240 window without the logo.
  bool StartWindowed() {
    // The order matters: the path first, so that data.log lands in the temporary folder, then
    // Initialize, then the settings, and InitDevice last, because it opens the window from those
    // settings.
    engine.Path(dir.str());
    if (!engine.Initialize()) return false;
    engine.Device()->Windowed(true);
    engine.Device()->ShowLogo(false);
    engine.Device()->ScreenWidth(320);
    engine.Device()->ScreenHeight(240);
    return engine.InitDevice();
  }
  std::shared_ptr<VirtualClock> clock;
  test::TempDir dir;
  KwazelEngine engine;
};

TEST_F(EngineStart, TwoStepStartRunsFramesAndLogsItsLife) {
  ASSERT_TRUE(StartWindowed());
  ASSERT_TRUE(State().Display);
  EXPECT_EQ(State().Display->Width(), 320);
  EXPECT_EQ(State().TextureSlots.size(), 33u);  // slots 1..32
  // The largest mouse position is the last pixel, 320 - 1, not the width.
  EXPECT_EQ(State().MouseMaxX, 319.0f);

  const uint32_t before = clock->Now();
  for (int i = 0; i < 5; ++i) {
    engine.Scene()->Begin();
    engine.Scene()->Render();
  }
  EXPECT_GE(clock->Now(), before);
  // Shut down here and not in TearDown, so that the closing entries are in the log before it is
  // read.
  engine.Terminate();
  EXPECT_FALSE(State().Display);
  EXPECT_FALSE(engine.Scene());

  // The test never switches the log on, yet these entries are expected: the two-step start logs
  // unasked, while Init does not. Comparing whole lists makes an extra, missing or reordered entry
  // fail.
  const auto log = LogTexts(dir / "data.log");
  const std::vector<std::string> expected = {
      std::string(38, '-'),
      "Kwazel Engine V2.1.0",
      "Session: Start",
      "Initializing Windowed Mode: 320x240",
      "D3DCREATE_HARDWARE_VERTEXPROCESSING: Enabled",
      "D3DCREATE_PUREDEVICE: Enabled",
      "Initializing Direct Sound",
      "Initializing Direct Music",
      "Initializing Direct Input",
      "Terminating Kwazel Engine Session",
      "Session: End",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(EngineStart, WarmUpRunsTwentyFiveFramesOfTwentyFiveMilliseconds) {
  engine.Path(dir.str());
  // 25 frames of 25 ms make 625 ms, so a clock that starts at 1000 must reach at least 1625 and
  // stay below 2225.
  const uint32_t before = clock->Now();
  ASSERT_TRUE(engine.Init(0, 640, 480, 16, true, 0, true, false, 80, false, false, 64, false));
  // Each warm-up frame waits 25 ms; the Delta stretch may add a little more.
  EXPECT_GE(TickDiff(clock->Now(), before), 25 * 25);
  EXPECT_LT(TickDiff(clock->Now(), before), 25 * 25 + 600);
}

TEST_F(EngineStart, InitTakesItsArgumentsAndMendsTheOddOnes) {
  engine.Path(dir.str());
  // No LogState before Init: nothing is logged.
  ASSERT_TRUE(engine.Init(0, 640, 480, 8, true, 0, true, false, 80, false, false, 0, false));
  // The 0 textures asked for are raised to 1, and the table then has 2 entries because slot 0 is
  // counted as well. The depth of 8 likewise becomes 16.
  EXPECT_EQ(State().MaxTextures, 1);
  EXPECT_EQ(State().TextureSlots.size(), 2u);
  EXPECT_EQ(State().ColorBitDepth, 16);
  EXPECT_EQ(State().DeviceWindow, 0);
  EXPECT_TRUE(State().ExclusiveMouse);
  EXPECT_EQ(SpriteLayer().SortCursor, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "data.log"));
}

TEST_F(EngineStart, InitPresentsToTheFormWhenNoTargetIsGiven) {
  engine.Path(dir.str());
  ASSERT_TRUE(engine.Init(77, 640, 480, 32, true, 0, false, false, 80, false, false, 64, false));
  EXPECT_EQ(State().FocusWindow, 77);
  EXPECT_EQ(State().DeviceWindow, 77);
  EXPECT_EQ(State().ColorBitDepth, 32);
  // Init is called again without a Terminate between, so it has to replace a running engine.
  // Target 12 now wins over form 77.
  ASSERT_TRUE(engine.Init(77, 640, 480, 24, true, 12, false, false, 80, false, false, 64, false));
  EXPECT_EQ(State().DeviceWindow, 12);
}

// The device's own block carries its error; the caller's, after "Device Init Failed",
// only marks the failure it was told of: empty source, number 0, empty description.
TEST_F(EngineStart, AFailedDeviceIsLoggedWithItsBlock) {
  // Both start forms are tried because the caller's block names the procedure that failed.
  const struct {
    const char* procedure;
    std::function<bool(KwazelEngine&)> start;
  } cases[] = {
      // A frame no renderer can make.
      {"Init", [](KwazelEngine& e) { return e.Init(0, 0, 0, 16, true, 0, false, false, 80, false, false, 64, false); }},
      {"InitDevice",
       [](KwazelEngine& e) {
         e.Initialize();
         e.Device()->Windowed(true);
         e.Device()->ScreenWidth(0);
         e.Device()->ScreenHeight(0);
         return e.InitDevice();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    // Without this the search below would stop at the block left by the case before.
    std::filesystem::remove(dir / "data.log");
    engine.Path(dir.str());
    // Init logs nothing unless the log is switched on beforehand.
    engine.LogState(true);
    ASSERT_FALSE(c.start(engine));
    const auto log = LogTexts(dir / "data.log");
    auto at = std::find(log.begin(), log.end(), "Device Init Failed");
    ASSERT_NE(at, log.end());
    // Six entries counting the marker itself, so the caller's block must be the last thing in the
    // log.
    ASSERT_EQ(log.end() - at, 6);
    EXPECT_EQ(std::vector<std::string>(at, log.end()),
              (std::vector<std::string>{"Device Init Failed", std::string(38, '-'),
                                        "Error: (" + std::string(c.procedure) + ")", "Source: ", "Number: 0",
                                        "Description: "}));
    // The device's own block comes before.
    ASSERT_NE(std::find(log.begin(), at, "Error: (init_device)"), at);
    // Number and description depend on how the device failed, so they are only required to differ
    // from the empty values of the caller's block.
    const test::BlockEnd device = test::ErrorBlockEnd(log, "Error: (init_device)");
    EXPECT_EQ(device.Source, "Source: kwz210");
    EXPECT_NE(device.Number, "Number: 0");
    EXPECT_NE(device.Description, "Description: ");
    engine.Terminate();
  }
}

// A machine without a sound device starts silent; its block says why.
TEST_F(EngineStart, AMissingSoundDeviceIsLoggedWithItsReason) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string kept = before != nullptr ? before : "";
  setenv("SDL_AUDIODRIVER", "nonesuch", 1);
  engine.Path(dir.str());
  engine.LogState(true);
  const bool started = engine.Init(0, 320, 240, 16, true, 0, false, false, 80, false, false, 8, false);
  // The variable is restored before the first assertion: ASSERT_TRUE leaves the function on
  // failure, and later tests would then run with the false driver name.
  if (before != nullptr) {
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  ASSERT_TRUE(started);
  // The sound setting stays on although the mixer has no device; the two are separate facts.
  EXPECT_TRUE(State().SoundOn);
  EXPECT_FALSE(State().Mixer->HasDevice());
  const test::BlockEnd block = test::ErrorBlockEnd(LogTexts(dir / "data.log"), "Error: (init_ds)");
  EXPECT_EQ(block.Source, "Source: kwz210");
  EXPECT_EQ(block.Number, "Number: 429");
  EXPECT_TRUE(block.Description.starts_with("Description: The sound device cannot be opened: ")) << block;
  // The text after the prefix comes from the system and varies, so the test asks only that there
  // is some.
  EXPECT_GT(block.Description.size(), std::string("Description: The sound device cannot be opened: ").size());
}

TEST_F(EngineStart, TerminateDeletesExtractedFilesButNotOneByteOnes) {
  engine.Path(dir.str());
  ASSERT_TRUE(engine.Init(0, 320, 240, 16, true, 0, false, false, 80, false, false, 8, false));
  test::WriteFile(dir / "extracted.png", "data");
  test::WriteFile(dir / "tiny.png", "x");
  // The list is filled by hand in place of a real extraction. The first file holds 4 bytes and is
  // deleted, the second holds 1 and stays.
  State().TempFileList = {(dir / "extracted.png").string(), (dir / "tiny.png").string()};
  engine.Terminate();
  EXPECT_FALSE(std::filesystem::exists(dir / "extracted.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "tiny.png"));
  State().TempFileList.clear();
}

TEST(DeviceSettings, LetsMendTheirValuesAndModesAreListed) {
  auto device = detail::MakeService<Device>();
  device->ColorBitDepth(15);
  EXPECT_EQ(device->ColorBitDepth(), 16);
  device->ColorBitDepth(24);
  EXPECT_EQ(device->ColorBitDepth(), 24);
  device->MaxTextures(-3);
  EXPECT_EQ(device->MaxTextures(), 1);
  // The flag is stored the other way round: vsync off means FlipImmediate on.
  device->FullScreenVsync(false);
  EXPECT_FALSE(device->FullScreenVsync());
  EXPECT_TRUE(State().FlipImmediate);
  // Display modes count from 1, so 0 and total + 1 both lie outside and answer with -1 instead of
  // raising an error.
  const KWZDisplayMode none = device->GetDisplayMode(0);
  EXPECT_EQ(none.Width, -1);
  EXPECT_EQ(none.Height, -1);
  EXPECT_EQ(none.BitDepth, -1);
  EXPECT_EQ(none.RefreshRate, -1);
  const int32_t total = device->GetDisplayModeTotal();
  ASSERT_GE(total, 9);  // the classic modes at three depths
  const KWZDisplayMode first = device->GetDisplayMode(1);
  EXPECT_TRUE(device->IsDisplayModeAvailable(first.Width, first.Height, first.BitDepth));
  EXPECT_TRUE(device->IsDisplayModeAvailable(640, 480, 16));
  EXPECT_FALSE(device->IsDisplayModeAvailable(640, 480, 8));
  EXPECT_FALSE(device->IsDisplayModeAvailable(641, 480, 16));
  EXPECT_EQ(device->GetDisplayMode(total + 1).Width, -1);
}

// The install test's client calls, written with literals, enumerators and named keys,
// reach the engine state they name.
TEST_F(EngineStart, LiteralCallsReachTheEngineAsVariablesWould) {
  ASSERT_TRUE(StartWindowed());
  // 7 is a value the calls do not set, so the 1 found afterwards must come from them.
  State().ClearFlags = 7;
  // The key is held down before the calls are made, so that their query finds it pressed.
  State().InputDevices->InjectKey(SDL_SCANCODE_ESCAPE, true);

  const literal_calls::Outcome out = literal_calls::CallWithLiterals(engine);
  EXPECT_EQ(State().ClearFlags, 1);
  EXPECT_TRUE(out.SceneInfo);
  EXPECT_EQ(out.SleptMs, 5);
  EXPECT_TRUE(out.EscapeDown);
  EXPECT_FALSE(out.PadButton1Down) << "no pad attached";
  EXPECT_EQ(out.Limited, 10.0f);
  EXPECT_GT(out.BobX, 0.0f);
  EXPECT_EQ(out.BobWidth, 16);
  EXPECT_TRUE(out.Drawn);
  // TearDown does not touch SceneInfo, so the test puts it back itself.
  State().SceneInfo = false;
}

}  // namespace
}  // namespace kwz
