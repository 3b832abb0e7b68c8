// The engine's whole life headless: start-up in both forms, frames, shutdown, and the
// log lines each step writes.
#include <gtest/gtest.h>

#include <regex>

#include "Clock.h"
#include "Device.h"
#include "KwazelEngine.h"
#include "Numbers.h"
#include "Scene.h"
#include "core/EngineState.h"
#include "core/Services.h"
#include "platform/Display.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

// The text of a log line without its date and time.
std::vector<std::string> LogTexts(const std::filesystem::path& file) {
  static const std::regex stamped(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} (.*))");
  std::vector<std::string> texts;
  for (const auto& line : test::ReadLines(file)) {
    std::smatch m;
    texts.push_back(std::regex_match(line, m, stamped) ? m[1].str() : line);
  }
  return texts;
}

class EngineStart : public testing::Test {
 protected:
  void SetUp() override { clock = UseVirtualClock(1000); }
  void TearDown() override {
    engine.Terminate();
    State().LogState = false;
    UseClock(nullptr);
  }
  std::shared_ptr<VirtualClock> clock;
  test::TempDir dir;
  KwazelEngine engine;
};

TEST_F(EngineStart, TwoStepStartRunsFramesAndLogsItsLife) {
  engine.Path(dir.str());
  ASSERT_TRUE(engine.Initialize());
  engine.Device()->Windowed(true);
  engine.Device()->ShowLogo(false);
  engine.Device()->ScreenWidth(320);
  engine.Device()->ScreenHeight(240);
  ASSERT_TRUE(engine.InitDevice());
  ASSERT_TRUE(State().Display);
  EXPECT_EQ(State().Display->Width(), 320);
  EXPECT_EQ(State().TextureSlots.size(), 33u);  // slots 1..32
  EXPECT_EQ(State().MouseMaxX, 319.0f);

  const uint32_t before = clock->Now();
  for (int i = 0; i < 5; ++i) {
    engine.Scene()->Begin();
    engine.Scene()->Render();
  }
  EXPECT_GE(clock->Now(), before);
  engine.Terminate();
  EXPECT_FALSE(State().Display);
  EXPECT_FALSE(engine.Scene());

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
  EXPECT_EQ(State().MaxTextures, 1);
  EXPECT_EQ(State().TextureSlots.size(), 2u);
  EXPECT_EQ(State().ColorBitDepth, 16);
  EXPECT_EQ(State().DeviceWindow, 0);
  EXPECT_TRUE(State().ExclusiveMouse);
  EXPECT_EQ(State().Sprites.SortCursor, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "data.log"));
}

TEST_F(EngineStart, InitPresentsToTheFormWhenNoTargetIsGiven) {
  engine.Path(dir.str());
  ASSERT_TRUE(engine.Init(77, 640, 480, 32, true, 0, false, false, 80, false, false, 64, false));
  EXPECT_EQ(State().FocusWindow, 77);
  EXPECT_EQ(State().DeviceWindow, 77);
  EXPECT_EQ(State().ColorBitDepth, 32);
  ASSERT_TRUE(engine.Init(77, 640, 480, 24, true, 12, false, false, 80, false, false, 64, false));
  EXPECT_EQ(State().DeviceWindow, 12);
}

TEST_F(EngineStart, AFailedDeviceIsLoggedWithItsBlock) {
  engine.Path(dir.str());
  engine.LogState(true);
  // A frame no renderer can make.
  ASSERT_FALSE(engine.Init(0, 0, 0, 16, true, 0, false, false, 80, false, false, 64, false));
  const auto log = LogTexts(dir / "data.log");
  auto at = std::find(log.begin(), log.end(), "Device Init Failed");
  ASSERT_NE(at, log.end());
  ASSERT_GE(log.end() - at, 6);
  EXPECT_EQ(at[1], std::string(38, '-'));
  EXPECT_EQ(at[2], "Error: (Init)");
  EXPECT_EQ(at[3], "Source: ");
  EXPECT_EQ(at[4], "Number: 0");
  EXPECT_EQ(at[5], "Description: ");
  // The device's own block comes before.
  EXPECT_NE(std::find(log.begin(), at, "Error: (init_device)"), at);
}

TEST_F(EngineStart, TerminateDeletesExtractedFilesButNotOneByteOnes) {
  engine.Path(dir.str());
  ASSERT_TRUE(engine.Init(0, 320, 240, 16, true, 0, false, false, 80, false, false, 8, false));
  test::WriteFile(dir / "extracted.png", "data");
  test::WriteFile(dir / "tiny.png", "x");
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
  device->FullScreenVsync(false);
  EXPECT_FALSE(device->FullScreenVsync());
  EXPECT_TRUE(State().FlipImmediate);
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

}  // namespace
}  // namespace kwz
