// The frame on the virtual clock: Delta and its ring, the frame limiter, the flash, gamma
// fading, the overlay, screenshots and the recovery of a lost device.
#include <gtest/gtest.h>

#include <functional>

#include <kwz210/Clock.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Map.h>
#include <kwz210/Numbers.h>
#include <kwz210/Scene.h>
#include <kwz210/Sprite.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/FrameSteps.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "support/LogBlocks.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

class SceneFrames : public testing::Test {
 protected:
  void SetUp() override {
    clock = UseVirtualClock(0);
    engine.Path(dir.str());
    ASSERT_TRUE(engine.Init(0, 320, 240, 32, true, 0, false, false, 80, false, false, 8, false));
    scene = engine.Scene();
  }
  void TearDown() override {
    engine.Terminate();
    State().LogState = false;
    UseClock(nullptr);
  }
  // One frame that takes ms milliseconds of drawing before Render.
  void Frame(uint32_t ms) {
    scene->Begin();
    clock->Advance(ms);
    scene->Render();
  }
  // The ring as it stands after start-up with every entry at value.
  void FillRing(int32_t value) {
    for (size_t i = 1; i <= 10; ++i) State().FrameTimeRing[i] = value;
  }

  std::shared_ptr<VirtualClock> clock;
  test::TempDir dir;
  KwazelEngine engine;
  Ref<Scene> scene;
};

TEST_F(SceneFrames, LongFramesEnterTheRingAsFifty) {
  State().LastFrameTime = clock->Now();
  Frame(200);
  EXPECT_EQ(State().FrameTime, 50);
  EXPECT_EQ(State().FrameTimeRing[static_cast<size_t>(State().FrameRingIndex)], 50);
}

TEST_F(SceneFrames, TheFirstFrameMeasuresFromClockZero) {
  State().LastFrameTime = 0;
  State().FrameRingIndex = 0;
  clock->Set(5000);
  Frame(0);
  EXPECT_EQ(State().FrameTime, 50);
  EXPECT_EQ(State().FrameRingIndex, 1);
}

TEST_F(SceneFrames, DeltaFollowsTheRingAndStretchesFastFrames) {
  FillRing(20);
  State().LastFrameTime = clock->Now();
  Frame(20);
  EXPECT_FLOAT_EQ(State().Delta, 20.0f);

  FillRing(20);
  State().LastFrameTime = clock->Now();
  const uint32_t start = clock->Now();
  Frame(10);
  // The average becomes 19: a 9 ms wait follows and Delta is the mean of 19 and 10.
  EXPECT_FLOAT_EQ(State().Delta, 14.5f);
  EXPECT_EQ(TickDiff(clock->Now(), start), 19);

  FillRing(20);
  State().LastFrameTime = clock->Now();
  Frame(40);
  EXPECT_FLOAT_EQ(State().Delta, (22.0f + 40.0f) / 2);
}

TEST_F(SceneFrames, FrameRateLimitsAndSeedsTheRing) {
  scene->FrameRate(60);
  EXPECT_EQ(State().FrameInterval, 17);
  EXPECT_EQ(State().FrameTimeRing[3], 17);
  Frame(0);
  const uint32_t start = clock->Now();
  Frame(2);
  // The limiter holds the frame until 17 ms have passed since the one before.
  EXPECT_GE(TickDiff(clock->Now(), start), 17);
  scene->FrameRate(0);
  EXPECT_EQ(State().FrameInterval, 0);
  EXPECT_EQ(State().FrameTimeRing[3], 20);
}

TEST_F(SceneFrames, FrameRateReadsTheFramesOfTheLastSecond) {
  // The limit is 25 frames a second; the count is what was measured, not the limit.
  scene->FrameRate(25);
  for (int i = 0; i < 60; ++i) Frame(5);
  EXPECT_GE(scene->FrameRate(), 24);
  EXPECT_LE(scene->FrameRate(), 26);
}

TEST_F(SceneFrames, FlashFadesRedToBlackAndStops) {
  State().Delta = 1.0f;
  scene->SetBackgroundFlash(255, 0, 0, 1);
  scene->Begin();
  scene->Render();
  EXPECT_EQ(static_cast<uint32_t>(State().ClearColor), 0xFFFE0000u);
  int frames = 1;
  while (State().FlashOn && frames < 1000) {
    State().Delta = 1.0f;
    scene->Begin();
    scene->Render();
    ++frames;
  }
  EXPECT_EQ(frames, 255);
  EXPECT_EQ(static_cast<uint32_t>(State().ClearColor), 0xFF000000u);
}

// A flash colour past a byte makes the colour step fail; Begin goes on with the clear
// and opens the frame all the same.
TEST_F(SceneFrames, BeginIgnoresAStepsErrorAndRunsTheNextSteps) {
  State().Delta = 1.0f;
  State().ClearColor = static_cast<int32_t>(0xFF102030u);
  scene->SetBackgroundFlash(40000, 0, 0, 1);
  EXPECT_NO_THROW(scene->Begin());
  EXPECT_TRUE(State().SceneOpen);
  EXPECT_TRUE(State().SpriteOpen);
  EXPECT_EQ(static_cast<uint32_t>(State().ClearColor), 0xFF102030u);
  scene->Render();
}

TEST_F(SceneFrames, GammaFadeEndsExactlyOnItsTarget) {
  scene->SetGammaFading(1.0f, 0.0f, 0.001f);
  EXPECT_TRUE(scene->IsGammaFading());
  float total = 0;
  int frames = 0;
  while (scene->IsGammaFading() && frames < 10000) {
    State().Delta = 20.0f;
    total += 20.0f;
    scene->Begin();
    scene->Render();
    State().Delta = 20.0f;
    ++frames;
  }
  EXPECT_FALSE(scene->IsGammaFading());
  EXPECT_EQ(State().GammaFadeValue, 0.0f);
  EXPECT_NEAR(total, 1000.0f, 40.0f);
}

TEST(GammaRamp, EntriesOfFactorOne) {
  const auto ramp = GammaRamp(1.0f);
  EXPECT_EQ(ramp[0], 0);
  EXPECT_EQ(ramp[1], 255);
  EXPECT_EQ(ramp[128], 32640);
  EXPECT_EQ(ramp[129], 32896);
  EXPECT_EQ(ramp[255], 65026);
  EXPECT_EQ(GammaRamp(2.0f)[255], 65535);
}

TEST_F(SceneFrames, OverlayTextReadsTheFrameState) {
  State().FramesPerSecond = 60;
  State().MouseX = 320;
  State().MouseY = 240;
  State().MouseButtons = 0;
  EXPECT_EQ(OverlayText(), "FPS=60 Sprites=0 Mouse=320/240 Button=0");
  State().MouseX = 320.5f;
  EXPECT_EQ(OverlayText(), "FPS=60 Sprites=0 Mouse=320.5/240 Button=0");
}

// The sprites and the map are asked through the layers' links that the root gives the
// core: the sprites switched on, the camera and the tile of layer 1 under the mouse.
TEST_F(SceneFrames, OverlayTextAsksTheSpritesAndTheMap) {
  auto sprite = engine.Sprite();
  sprite->Init(5);
  sprite->Activate(1, 0, 0, 1, 0, 0, 0, 0, 8, 8);
  sprite->Activate(2, 0, 0, 1, 0, 0, 0, 0, 8, 8);
  sprite->Activate(4, 0, 0, 1, 0, 0, 0, 0, 8, 8, true, false);
  auto map = engine.Map();
  map->Init(16, 16, 10, 8, 64, 64, 4, 4, 1);
  map->SetDrawArea(8, 4, 5, 5);
  map->Value(2, 1, 1, 3);
  State().FramesPerSecond = 60;
  State().MouseButtons = 1;

  struct Case {
    float cameraX, mouseX;
    const char* text;
  };
  for (const Case c : {
           // Column (20 + 30 - 8) / 16 = 2, row (20 - 4 + 5) / 16 = 1.
           Case{20.7f, 30, "FPS=60 Sprites=2 Mouse=30/20 Button=1 Map= 20/5 Tile= 3"},
           Case{20.7f, 100, "FPS=60 Sprites=2 Mouse=100/20 Button=1 Map= 20/5 Tile= -1"},  // right of the area
           Case{150, 87, "FPS=60 Sprites=2 Mouse=87/20 Button=1 Map= 150/5 Tile= -1"},  // the view passes the map
       }) {
    SCOPED_TRACE(c.text);
    map->X(c.cameraX);
    map->Y(5);
    State().MouseX = c.mouseX;
    State().MouseY = 20;
    EXPECT_EQ(OverlayText(), c.text);
  }
}

TEST_F(SceneFrames, ScreenshotsAreNumberedAndAGivenPathStillCounts) {
  State().ScreenShotCount = 0;
  scene->SetBackgroundColor(10, 20, 30);
  scene->Begin();
  scene->Render();
  const auto given = dir / "given.bmp";
  EXPECT_TRUE(scene->SaveScreenShot());
  EXPECT_TRUE(scene->SaveScreenShot(given.string()));
  EXPECT_TRUE(scene->SaveScreenShot());
  EXPECT_TRUE(std::filesystem::exists(dir / "screen1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(given));
  EXPECT_TRUE(std::filesystem::exists(dir / "screen3.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "screen2.bmp"));
  const std::string bmp = test::ReadFile(dir / "screen1.bmp");
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // A folder that does not exist fails with the error block.
  engine.LogState(true);
  EXPECT_FALSE(scene->SaveScreenShot((dir / "no" / "such.bmp").string()));
  const std::string log = test::ReadFile(dir / "data.log");
  EXPECT_NE(log.find("Error: (ModSaveScreenShot)"), std::string::npos);
}

TEST_F(SceneFrames, ADeviceThatStaysOkNeverRestores) {
  const auto* before = State().Display.get();
  EXPECT_FALSE(scene->Lost());
  EXPECT_EQ(State().Display.get(), before);
}

// The frame with slot 1 drawn at the top-left and slot 2 beside it.
platform::Image DrawSlots(Scene& scene, Texture& texture) {
  scene.Begin();
  texture.RenderFastest(1, 0, 0, 8, 8, 0, 0);
  texture.RenderFastest(2, 0, 0, 8, 8, 16, 0);
  platform::Image frame = State().Display->ReadPixels(nullptr);
  scene.Render();
  return frame;
}

TEST_F(SceneFrames, ALostDeviceIsRebuiltWithItsTexturesAndNoFilesLeft) {
  engine.LogState(true);
  platform::Image pattern(8, 8, 0xFF112233u);
  for (int32_t i = 0; i < 8; ++i) pattern.At(i, i) = 0xFFFFC000u;
  test::WriteFile(dir / "tex.bmp", platform::EncodeBmp(pattern));
  auto texture = engine.Texture();
  ASSERT_TRUE(texture->Load(1, "tex.bmp"));
  ASSERT_TRUE(texture->Create(2, 8));
  texture->CopyToTexture(1, 0, 0, 4, 8, 2, 4, 0);  // slot 2: half of slot 1, shifted
  const platform::Image before = DrawSlots(*scene, *texture);

  State().Display->ForceStatus(platform::DeviceStatus::NotReset);
  const uint32_t start = clock->Now();
  EXPECT_FALSE(scene->Lost()) << test::ReadFile(dir / "data.log");
  EXPECT_GE(TickDiff(clock->Now(), start), 250);
  EXPECT_EQ(State().Display->Status(), platform::DeviceStatus::Ok);
  const platform::Image after = DrawSlots(*scene, *texture);
  EXPECT_EQ(after.Pixels(), before.Pixels());
  EXPECT_EQ(after.At(3, 3), 0xFFFFC000u);
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(e.path().filename().string().rfind("kwzrestore", 0), std::string::npos) << e.path();
  }
  const std::string log = test::ReadFile(dir / "data.log");
  EXPECT_NE(log.find("Device lost. Attempting full restore."), std::string::npos);
  EXPECT_NE(log.find("Device restored ok."), std::string::npos);
}

TEST_F(SceneFrames, ARestoreThatCannotWriteItsFilesFailsAndLeavesNone) {
  test::WriteFile(dir / "tex.bmp", platform::EncodeBmp(platform::Image(4, 4, 0xFF112233u)));
  ASSERT_TRUE(engine.Texture()->Load(1, "tex.bmp"));
  // The media folder is gone by the time of the loss: no restore file can be written.
  engine.Path((dir / "gone").string());
  engine.LogState(true);
  State().Display->ForceStatus(platform::DeviceStatus::NotReset);
  EXPECT_TRUE(scene->Lost());
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(e.path().filename().string().rfind("kwzrestore", 0), std::string::npos) << e.path();
  }
}

// A restore step that fails logs its own block; the restore's block repeats its error.
TEST_F(SceneFrames, AFailedRestoreStepGivesItsErrorToTheRestoresBlock) {
  const struct {
    const char* step;
    std::function<void(const test::TempDir&)> spoil;
  } cases[] = {
      // A frame no renderer can make.
      {"Error: (init_device)", [](const test::TempDir&) { State().ScreenWidth = 0; }},
      // A folder in the way of slot 1's restore file: neither saved nor read back.
      {"Error: (init_texturesbackup)",
       [](const test::TempDir& d) {
         std::filesystem::create_directory(d / "kwzrestore1.dds");
         test::WriteFile(d / "kwzrestore1.dds" / "keep", "xx");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    test::TempDir media;
    engine.Path(media.str());
    engine.LogState(true);
    test::WriteFile(media / "tex.bmp", platform::EncodeBmp(platform::Image(4, 4, 0xFF112233u)));
    ASSERT_TRUE(engine.Texture()->Load(1, "tex.bmp"));
    c.spoil(media);
    State().Display->ForceStatus(platform::DeviceStatus::NotReset);
    EXPECT_TRUE(scene->Lost());
    const auto log = test::LogTexts(media / "data.log");
    const test::BlockEnd step = test::ErrorBlockEnd(log, c.step);
    EXPECT_NE(step.Number, "") << test::ReadFile(media / "data.log");
    EXPECT_NE(step.Number, "Number: 0");
    EXPECT_NE(step.Description, "Description: ");
    EXPECT_EQ(test::ErrorBlockEnd(log, "Error: (private_init_restore)"), step);
    // Started afresh for the next case.
    engine.Terminate();
    ASSERT_TRUE(engine.Init(0, 320, 240, 32, true, 0, false, false, 80, false, false, 8, false));
    scene = engine.Scene();
  }
}

TEST_F(SceneFrames, WhileTheDeviceStaysLostTheRestoreWaits) {
  State().Display->ForceStatus(platform::DeviceStatus::Lost);
  // A window event in the wait gives the device back: here the test lets it go after
  // a few sleeps by switching the forced state from another clock step.
  int sleeps = 0;
  struct StepClock final : Clock {
    std::shared_ptr<VirtualClock> inner;
    int* sleeps;
    uint32_t Now() override { return inner->Now(); }
    void WaitUntil(uint32_t t, const std::function<void()>& p) override { inner->WaitUntil(t, p); }
    void Sleep(uint32_t ms) override {
      inner->Sleep(ms);
      if (++*sleeps == 3) State().Display->ForceStatus(platform::DeviceStatus::NotReset);
    }
  };
  auto step = std::make_shared<StepClock>();
  step->inner = clock;
  step->sleeps = &sleeps;
  UseClock(step);
  EXPECT_FALSE(scene->Lost());
  EXPECT_EQ(sleeps, 3);
  UseClock(clock);
}

}  // namespace
}  // namespace kwz
