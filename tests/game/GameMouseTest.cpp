#include "GameMouse.h"

#include <gtest/gtest.h>

#include "Game.h"

namespace vantorel {
namespace {

// A desktop of a given size with a cursor where the test puts it and a show counter
// that counts like the system's.
struct FakeDesktop {
  int32_t width = 1024, height = 768;
  int32_t x = 0, y = 0;
  int showCount = 0;
  int calls = 0;
  cMouse::Desktop Bind() {
    return {[this](int32_t& cx, int32_t& cy) { cx = x; cy = y; }, [this] { return width; },
            [this] { return height; }, [this](bool show) { showCount += show ? 1 : -1; ++calls; }};
  }
};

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

TEST_F(MouseFixture, WindowAreaIsCentredOnTheDesktopWithItsEdgesInside) {
  cMouse mouse(game, desktop.Bind());
  struct Case {
    int32_t x, y;
    bool outside;
  };
  const Case cases[] = {{192, 144, false}, {832, 624, false}, {500, 400, false}, {191, 300, true},
                        {833, 300, true},  {500, 143, true},  {500, 625, true}};
  for (const auto& c : cases) {
    desktop.x = c.x;
    desktop.y = c.y;
    EXPECT_EQ(mouse.CursorOutsideWindow(), c.outside) << c.x << "," << c.y;
  }
  // Odd desktop sizes: each half is taken to the nearest whole number, halves to even.
  desktop.width = 1025;  // half 512.5 -> 512: the area is 192..832
  desktop.height = 769;  // half 384.5 -> 384: 144..624
  desktop.x = 832;
  desktop.y = 624;
  EXPECT_FALSE(mouse.CursorOutsideWindow());
  desktop.x = 833;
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
