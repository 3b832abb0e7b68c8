// KWZ_DISPLAY=null: the engine starts on a display that draws nothing, of the device's
// size, and the engine's draws reach it; without the choice a real display is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <kwz210/Bob.h>
#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "core/TextureSetup.h"
#include "platform/NullDisplay.h"
#include "support/LogBlocks.h"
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

// A choice that cannot be had as asked is said in the engine log and on standard error,
// and the engine runs on SDL's renderer: here the OpenGL display, which SDL's dummy
// driver cannot give, and a name that is no display.
TEST_F(NullDisplayChoice, AChoiceThatCannotBeHadIsSaidInTheLogAndOnStandardError) {
  struct Case {
    const char* choice;
    std::string said;
  };
  const Case cases[] = {{"gl", "OpenGL display not available ("},
                        {"vulkan", "KWZ_DISPLAY=vulkan names no display (gl, sdl or null); choosing as without it"},
                        {"v\x01lkan", "KWZ_DISPLAY=v?lkan names no display"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    testing::internal::CaptureStderr();
    const bool started = Start(c.choice);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    EXPECT_EQ(dynamic_cast<platform::NullDisplay*>(State().Display.get()), nullptr);
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    const auto lines = test::LogTexts(dir / "data.log");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(c.said) == 0; }))
        << test::ReadFile(dir / "data.log");
    engine.Terminate();
    std::filesystem::remove(dir / "data.log");
  }
}

}  // namespace
}  // namespace kwz
