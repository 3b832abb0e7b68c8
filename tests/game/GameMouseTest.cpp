#include "GameMouse.h"

#include <gtest/gtest.h>

#include "FakeDesktop.h"
#include "Game.h"

namespace vantorel {
namespace {

using test::FakeDesktop;

struct MouseFixture : testing::Test {
  MouseFixture() : game("", std::filesystem::temp_directory_path()) { game.Windowed = true; }
  Game game;
  FakeDesktop desktop;
};

TEST_F(MouseFixture, ButtonsOutsideZeroToNineChangeNothing) {
  cMouse mouse(game, desktop.Bind());
  mouse.Button_Down(10);
  mouse.Button_Down(-1);
  for (int32_t b = -2; b <= 12; ++b) EXPECT_FALSE(mouse.IsButtonPressed(b)) << b;
  mouse.Button_Down(1);
  mouse.Button_Down(4);
  EXPECT_TRUE(mouse.IsButtonPressed(1));
  EXPECT_TRUE(mouse.IsButtonPressed(4));
  EXPECT_FALSE(mouse.IsButtonPressed(2));
  mouse.EndFrame();
  mouse.Button_Up(1);
  mouse.Button_Up(12);
  EXPECT_FALSE(mouse.IsButtonPressed(1));
  EXPECT_TRUE(mouse.IsButtonPressed(4));
}

TEST_F(MouseFixture, HideAndShowMoveTheSystemCounterOneStepAtMost) {
  {
    cMouse mouse(game, desktop.Bind());
    // Before the cursor image is set up the system cursor is not touched by a hide.
    mouse.HideDefaultCursor();
    EXPECT_EQ(desktop.calls, 0);
    mouse.ShowDefaultCursor();  // the flag starts as "hidden": one show
    EXPECT_EQ(desktop.showCount, 1);
    mouse.HideDefaultCursor();
    mouse.HideDefaultCursor();
    EXPECT_EQ(desktop.showCount, 0);
    mouse.ShowDefaultCursor();
    mouse.ShowDefaultCursor();
    EXPECT_EQ(desktop.showCount, 1);
    EXPECT_TRUE(mouse.DefaultCursorVisible());
    mouse.HideDefaultCursor();
    EXPECT_FALSE(mouse.DefaultCursorVisible());
  }
  // Released while hidden: the system cursor is shown again.
  EXPECT_EQ(desktop.showCount, 1);
}

TEST_F(MouseFixture, OutsideIsWhereverTheWindowShowsTheFrameNow) {
  cMouse mouse(game, desktop.Bind());
  struct Case {
    int32_t left, top, right, bottom;  // the frame on the desktop
    int32_t x, y;
    bool outside;
  };
  const Case cases[] = {
      // Moved to the top-left corner at its own size: left and top edges in, right and
      // bottom ones out.
      {0, 0, 640, 480, 0, 0, false},       {0, 0, 640, 480, 639, 479, false},
      {0, 0, 640, 480, 640, 100, true},    {0, 0, 640, 480, 100, 480, true},
      {0, 0, 640, 480, 700, 600, true},  // where a centred window would have been
      // Moved right and down, scaled twice: the whole of it counts.
      {300, 250, 1580, 1210, 1200, 1000, false}, {300, 250, 1580, 1210, 299, 600, true},
      {300, 250, 1580, 1210, 800, 249, true},    {300, 250, 1580, 1210, 1579, 1209, false},
      // Off to the left of the desktop.
      {-200, 10, 440, 490, -150, 20, false},     {-200, 10, 440, 490, 440, 20, true},
  };
  for (const auto& c : cases) {
    desktop.PlaceFrame(c.left, c.top, c.right, c.bottom);
    desktop.x = c.x;
    desktop.y = c.y;
    EXPECT_EQ(mouse.CursorOutsideWindow(), c.outside) << c.x << "," << c.y << " in " << c.left << "," << c.top;
  }
  // Over another program's window in front of the game's frame, or with no window yet.
  desktop.PlaceFrame(0, 0, 640, 480);
  desktop.x = desktop.y = 100;
  ASSERT_FALSE(mouse.CursorOutsideWindow());
  desktop.overWindow = false;
  EXPECT_TRUE(mouse.CursorOutsideWindow());
  desktop.overWindow = true;
  desktop.window = false;
  EXPECT_TRUE(mouse.CursorOutsideWindow());
}

TEST_F(MouseFixture, FullScreenCursorIsNeverOutsideAndDrawsNothing) {
  game.Windowed = false;
  cMouse mouse(game, desktop.Bind());
  desktop.x = -5000;
  EXPECT_FALSE(mouse.CursorOutsideWindow());
  mouse.CursorX(10);
  mouse.Render();  // no engine: drawing anything would fail
  EXPECT_EQ(mouse.CursorX(), 10);
}

TEST_F(MouseFixture, WindowEventsFeedTheCursorAndTheRunFlags) {
  game.GameMouse = std::make_unique<cMouse>(game, desktop.Bind());
  game.GameMouse->ShowDefaultCursor();
  game.Running = true;
  game.WindowEvent({kwz::WindowEventType::MouseMove, 0, 120.5f, 33});
  EXPECT_EQ(game.GameMouse->CursorX(), 120.5f);
  EXPECT_EQ(game.GameMouse->CursorY(), 33);
  EXPECT_FALSE(game.GameMouse->DefaultCursorVisible());
  game.WindowEvent({kwz::WindowEventType::MouseDown, 2, 0, 0});
  EXPECT_TRUE(game.GameMouse->IsButtonPressed(2));
  game.GameMouse->EndFrame();
  EXPECT_TRUE(game.GameMouse->IsButtonPressed(2)) << "held";
  game.WindowEvent({kwz::WindowEventType::MouseUp, 2, 0, 0});
  EXPECT_FALSE(game.GameMouse->IsButtonPressed(2));
  // Pressed and released before the frame read it: pressed for that frame only.
  game.WindowEvent({kwz::WindowEventType::MouseDown, 1, 0, 0});
  game.WindowEvent({kwz::WindowEventType::MouseUp, 1, 0, 0});
  EXPECT_TRUE(game.GameMouse->IsButtonPressed(1));
  EXPECT_FALSE(game.GameMouse->IsButtonPressed(2));
  game.GameMouse->EndFrame();
  EXPECT_FALSE(game.GameMouse->IsButtonPressed(1));

  game.WindowEvent({kwz::WindowEventType::Deactivated});
  EXPECT_TRUE(game.Paused);
  EXPECT_TRUE(game.Inactive);
  game.WindowEvent({kwz::WindowEventType::Activated});
  EXPECT_FALSE(game.Paused);
  EXPECT_FALSE(game.Inactive);
  game.WindowEvent({kwz::WindowEventType::CloseRequested});
  EXPECT_FALSE(game.Running);
}

}  // namespace
}  // namespace vantorel
