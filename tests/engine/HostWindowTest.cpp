// The program's window on a running engine: its title, its icon and its place come back
// after a device restore, which makes the window anew.
#include <kwz210/HostWindow.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <kwz210/Clock.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "platform/Events.h"
#include "platform/ImageCodec.h"
#include "platform/SdlDisplay.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

// Runs a real engine with a 320 x 240 frame on a virtual clock, with one known picture loaded. The
// tests change the window, force a restore where they need one, and read the result back from SDL
// or the display's configuration.
class HostWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    clock = UseVirtualClock(0);
    // Set before loading, because the texture is then found by its bare file name in the temporary
    // folder.
    engine.Path(dir.str());
    ASSERT_TRUE(engine.Init(0, 320, 240, 32, true, 0, false, false, 80, false, false, 8, false));
    // A picture whose pixels all differ, in slot 1.
    platform::Image picture(8, 4);
    for (int32_t y = 0; y < 4; ++y) {
      // The row counts 16 and the column 1, so each value names its pixel: (2, 1) gives 16 + 2 + 1
      // = 19 below the opaque alpha.
      for (int32_t x = 0; x < 8; ++x) picture.At(x, y) = 0xFF000000u | static_cast<uint32_t>(y * 16 + x + 1);
    }
    test::WriteFile(dir / "icon.bmp", platform::EncodeBmp(picture));
    ASSERT_TRUE(engine.Texture()->Load(1, "icon.bmp", 0));
  }
  void TearDown() override {
    engine.Terminate();
    State().LogState = false;
    UseClock(nullptr);
  }
  // Looked up at each call, as a restore replaces the display and a kept pointer would refer to
  // the destroyed window. The cast throws if the display is of another kind.
  static SDL_Window* Window() { return dynamic_cast<platform::SdlDisplay&>(*State().Display).Window(); }
  static std::shared_ptr<const platform::Image> Icon() { return State().Display->Config().Icon; }
  // Marks the device as needing a reset and then asks the scene whether it is lost. That question
  // carries out the restore, so true means the device is back.
  bool Restore() {
    State().Display->ForceStatus(platform::DeviceStatus::NotReset);
    return !engine.Scene()->Lost();
  }

  std::shared_ptr<VirtualClock> clock;
  // Declared before the engine and therefore destroyed after it, so the folder outlasts the engine
  // that reads from it.
  test::TempDir dir;
  KwazelEngine engine;
};

TEST_F(HostWindowTest, TitleIconAndPlaceSurviveADeviceRestore) {
  WindowTitle("Vantorel");
  ASSERT_TRUE(WindowIcon(1, 2, 1, 4, 2));
  SDL_SetWindowPosition(Window(), 40, 30);
  SDL_SetWindowSize(Window(), 500, 400);
  // Lets the engine handle the move and resize events before the restore.
  platform::PumpEvents();
  // A weak pointer, because a shared one would keep the old display alive and the expiry check
  // below could never pass.
  const std::weak_ptr<platform::Display> before = State().Display;

  ASSERT_TRUE(Restore());
  EXPECT_TRUE(before.expired()) << "the restore makes the window anew";
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Vantorel");
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(Window(), &x, &y);
  SDL_GetWindowSize(Window(), &w, &h);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  // The 4 x 2 rectangle from (2, 1), centred on a transparent 4 x 4 square.
  const auto icon = Icon();
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->Width(), 4);
  ASSERT_EQ(icon->Height(), 4);
  for (int32_t ix = 0; ix < 4; ++ix) {
    EXPECT_EQ(icon->At(ix, 0), 0u);
    // Row 0 is the blank margin, (4 - 2) / 2 = 1 row high, so icon rows 1 and 2 show picture rows
    // 1 and 2, shifted by two columns.
    EXPECT_EQ(icon->At(ix, 1), 0xFF000000u | static_cast<uint32_t>(16 + 2 + ix + 1));
    EXPECT_EQ(icon->At(ix, 2), 0xFF000000u | static_cast<uint32_t>(32 + 2 + ix + 1));
    EXPECT_EQ(icon->At(ix, 3), 0u);
  }
  // And again: a second restore starts from the first one's window.
  ASSERT_TRUE(Restore());
  EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Vantorel");
  // Compares pointers: the second restore hands on the same image object, not an equal copy.
  EXPECT_EQ(Icon(), icon);
}

// The frame keeps its shape, takes the largest scale that fits and is centred. At 640 x 500 the
// scale is 2, giving 640 x 480 with bars of 10, so top is 30 + 10 = 40. Right and bottom lie one
// past the last pixel.
TEST_F(HostWindowTest, TheFramesScreenAreaFollowsTheWindowsPlaceAndSize) {
  struct Case {
    int32_t x, y, w, h;
    int32_t left, top, right, bottom;
  };
  // The frame is 320 x 240.
  const Case cases[] = {{40, 30, 640, 500, 40, 40, 680, 520},     // twice, bars above and below
                        {300, 0, 320, 240, 300, 0, 620, 240},     // its own size, moved
                        {0, 100, 1000, 240, 340, 100, 660, 340}};  // wide: bars left and right
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    SDL_SetWindowPosition(Window(), c.x, c.y);
    SDL_SetWindowSize(Window(), c.w, c.h);
    platform::PumpEvents();
    // No case expects -1, so an output left unwritten fails the checks.
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_TRUE(FrameScreenArea(left, top, right, bottom));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(bottom, c.bottom);
  }
}

TEST_F(HostWindowTest, AnIconOutsideItsTextureOrFromNoPictureIsRefused) {
  ASSERT_TRUE(WindowIcon(1, 0, 0, 8, 4));
  // Kept to show that a refused call leaves the current icon in place.
  const auto kept = Icon();
  struct Case {
    int32_t slot, x, y, w, h;
  };
  // Slots without a picture come first, then rectangles that leave the 8 x 4 picture, such as 7 +
  // 2 = 9 columns, then empty or negative sizes. In the last case x + w would overflow 32 bits, so
  // a plain sum could slip past the bound.
  const Case cases[] = {{0, 0, 0, 2, 2},  {2, 0, 0, 2, 2},  {99, 0, 0, 2, 2}, {-1, 0, 0, 2, 2},
                        {1, -1, 0, 2, 2}, {1, 0, -1, 2, 2}, {1, 7, 0, 2, 2},  {1, 0, 3, 2, 2},
                        {1, 0, 0, 0, 2},  {1, 0, 0, 2, -4}, {1, 2147483647, 0, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_FALSE(WindowIcon(c.slot, c.x, c.y, c.w, c.h)) << c.slot << " " << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  EXPECT_EQ(Icon(), kept);
}

}  // namespace
}  // namespace kwz
