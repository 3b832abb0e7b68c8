// KWZ_DISPLAY=null: the engine starts on a display that draws nothing, of the device's
// size, and the engine's draws reach it; without the choice a real display is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <kwz210/Bob.h>
#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "core/TextureSetup.h"
#include "platform/NullDisplay.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

class NullDisplayChoice : public testing::Test {
 protected:
  void SetUp() override {
    clock = UseVirtualClock(1000);
    if (const char* old = std::getenv("KWZ_DISPLAY")) oldChoice = old;
  }
  void TearDown() override {
    engine.Terminate();
    UseClock(nullptr);
    if (oldChoice.empty()) {
      unsetenv("KWZ_DISPLAY");
    } else {
      setenv("KWZ_DISPLAY", oldChoice.c_str(), 1);
    }
  }
  bool Start(const char* choice) {
    setenv("KWZ_DISPLAY", choice, 1);
    engine.Path(dir.str());
    if (!engine.Initialize()) return false;
    engine.Device()->Windowed(true);
    engine.Device()->ShowLogo(false);
    engine.Device()->ScreenWidth(320);
    engine.Device()->ScreenHeight(200);
    return engine.InitDevice();
  }
  std::shared_ptr<VirtualClock> clock;
  std::string oldChoice;
  test::TempDir dir;
  KwazelEngine engine;
};

TEST_F(NullDisplayChoice, NullGivesACountingDisplayOfTheDevicesSize) {
  ASSERT_TRUE(Start("null"));
  auto* display = dynamic_cast<platform::NullDisplay*>(State().Display.get());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->RendererName(), "null");
  EXPECT_EQ(display->Width(), 320);
  EXPECT_EQ(display->Height(), 200);

  detail::FillSlot(1, platform::Image(16, 16, 0xFFFFFFFFu));
  Bob bob;
  bob.Texture(1);
  bob.TextureRect(0, 0, 16, 16);
  engine.Scene()->Begin();
  display->ResetSpriteDraws();
  for (int i = 0; i < 3; ++i) bob.Render();
  EXPECT_EQ(display->SpriteDraws(), 3);
  engine.Scene()->Render();
}

TEST_F(NullDisplayChoice, WithoutItARealDisplayIsMade) {
  ASSERT_TRUE(Start("sdl"));
  ASSERT_TRUE(State().Display);
  EXPECT_NE(State().Display->RendererName(), "null");
  EXPECT_EQ(dynamic_cast<platform::NullDisplay*>(State().Display.get()), nullptr);
}

}  // namespace
}  // namespace kwz
