// The mouse: movement summed between frames, scaled and clamped; the wheel; buttons with
// their latches and auto-repeat; the cursor settings; and the box and circle hit tests.
#include <gtest/gtest.h>

#include <vector>

#include <kwz210/Error.h>
#include <kwz210/Mouse.h>
#include "core/Services.h"
#include "RaisedError.h"
#include "InputFixture.h"

namespace kwz::test {
namespace {

// Feeds motion, wheel and button input to the devices, runs a frame and checks what the mouse
// service then reports. Input supplied between two frames is gathered by the next Frame, so the
// order of pushes, Frame and checks matters in each test. Some tests inject into the devices or
// read them directly, to check the raw button bytes beneath the service. Cursor settings and
// window flags are checked or set through the shared engine state.
class MouseTest : public InputFixture {
 protected:
  std::shared_ptr<Mouse> mouse_ = detail::MakeService<Mouse>();
};

TEST_F(MouseTest, MotionIsSummedBetweenFramesScaledBySpeedAndClamped) {
  // The sums are 10 + 6 = 16 and -4 + 2 = -2. Speed scales only the step of the position, 24 and
  // -3, while XM and YM keep the unscaled sums.
  mouse_->X(100);
  mouse_->Y(100);
  mouse_->Speed(1.5f);
  PushMotion(10, -4);
  PushMotion(6, 2);
  Frame();
  EXPECT_EQ(mouse_->XM(), 16);
  EXPECT_EQ(mouse_->YM(), -2);
  EXPECT_FLOAT_EQ(mouse_->X(), 124.0f);
  EXPECT_FLOAT_EQ(mouse_->Y(), 97.0f);

  Frame();
  EXPECT_EQ(mouse_->XM(), 0) << "a read restarts the sums";
  EXPECT_FLOAT_EQ(mouse_->X(), 124.0f);

  // The arguments are left, top, right and bottom, and the limits themselves can be reached: a far
  // overshoot lands exactly on 200 or 60.
  mouse_->SetBoundary(50, 60, 200, 150);
  PushMotion(1000, -1000);
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 200.0f);
  EXPECT_FLOAT_EQ(mouse_->Y(), 60.0f);
  PushMotion(-1000, 1000);
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 50.0f);
  EXPECT_FLOAT_EQ(mouse_->Y(), 150.0f);
}

TEST_F(MouseTest, APositionSetOutsideTheBoxStaysUntilTheNextFrame) {
  // The setters store the value as given. Clamping belongs to the frame and happens even when the
  // mouse has not moved.
  mouse_->X(-50);
  mouse_->Y(1000);
  EXPECT_FLOAT_EQ(mouse_->X(), -50.0f);
  EXPECT_FLOAT_EQ(mouse_->Y(), 1000.0f);
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 0.0f);
  EXPECT_FLOAT_EQ(mouse_->Y(), 479.0f);
}

TEST_F(MouseTest, FractionalSpeedKeepsTheFraction) {
  mouse_->Speed(0.25f);
  mouse_->X(10);
  // The step is 3 x 0.25 = 0.75; rounding it to whole pixels would lose slow movement or make it
  // jump.
  PushMotion(3, 0);
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 10.75f);
}

TEST_F(MouseTest, WheelCounts120PerNotch) {
  PushWheel(1);
  PushWheel(2);
  Frame();
  // Both wheel events count: 1 + 2 notches at 120 each.
  EXPECT_EQ(mouse_->ZM(), 360);
  PushWheel(-1);
  Frame();
  EXPECT_EQ(mouse_->ZM(), -120);
  // The flag reverses the sign, so a count of 1 reads as -120.
  PushWheel(1, /*flipped=*/true);
  Frame();
  EXPECT_EQ(mouse_->ZM(), -120) << "a flipped wheel reports the motion the user made";
  Devices().InjectWheel(2);
  Frame();
  EXPECT_EQ(mouse_->ZM(), 240);
}

TEST_F(MouseTest, ButtonStateCountsLeftAndRightOnly) {
  struct Step {
    uint8_t button;
    bool down;
    int32_t state;
    bool left, right;
  };
  // Left adds 1 and right adds 2 to the state. Buttons stay down from step to step until their own
  // release, so the order of the rows matters.
  const Step steps[] = {
      {SDL_BUTTON_LEFT, true, 1, true, false},  {SDL_BUTTON_RIGHT, true, 3, true, true},
      {SDL_BUTTON_MIDDLE, true, 3, true, true}, {SDL_BUTTON_LEFT, false, 2, false, true},
      {SDL_BUTTON_RIGHT, false, 0, false, false}, {SDL_BUTTON_X1, true, 0, false, false},
  };
  for (const auto& step : steps) {
    PushButton(step.button, step.down);
    Frame();
    EXPECT_EQ(mouse_->Button(), step.state);
    EXPECT_EQ(mouse_->Button1Pressed(), step.left);
    EXPECT_EQ(mouse_->Button2Pressed(), step.right);
  }
  // The middle and fourth buttons, still held, have bytes of their own.
  const platform::MouseReading held = Devices().ReadMouse();
  EXPECT_EQ(held.Buttons[2], 128);
  EXPECT_EQ(held.Buttons[3], 128);
}

TEST_F(MouseTest, PressedOnceLatchesEachButtonOnItsOwn) {
  std::vector<bool> left, right;
  // Left is held for frames 1 to 3 and reports only in the first; its release in frame 4 lets
  // frame 5 report again. Right goes down in frame 2 while left is held, so a latch shared by both
  // would miss it.
  const std::pair<bool, bool> frames[] = {{true, false}, {true, true}, {true, true}, {false, true}, {true, false}};
  for (const auto& [l, r] : frames) {
    PushButton(SDL_BUTTON_LEFT, l);
    PushButton(SDL_BUTTON_RIGHT, r);
    Frame();
    left.push_back(mouse_->Button1PressedOnce());
    right.push_back(mouse_->Button2PressedOnce());
  }
  EXPECT_EQ(left, (std::vector<bool>{true, false, false, false, true}));
  EXPECT_EQ(right, (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(MouseTest, AClickBetweenTwoFramesIsDownInTheNextFrameAndUpInTheOneAfter) {
  struct Case {
    uint8_t button;
    size_t byte;
    int32_t state;
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, 0, 1}, {SDL_BUTTON_RIGHT, 1, 2}, {SDL_BUTTON_MIDDLE, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    PushButton(c.button, true);
    // The release arrives before any read. The press must still be kept for one read, or a quick
    // click would be lost.
    PushButton(c.button, false);
    Frame();
    EXPECT_EQ(mouse_->Button(), c.state);
    EXPECT_EQ(mouse_->Button1PressedOnce(), c.state == 1);
    EXPECT_EQ(mouse_->Button2PressedOnce(), c.state == 2);
    Frame();
    EXPECT_EQ(mouse_->Button(), 0);
    EXPECT_FALSE(mouse_->Button1PressedOnce());
    EXPECT_FALSE(mouse_->Button2PressedOnce());
  }
  // Each button's own byte: down in the read after a click, up in the one after that.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    Devices().InjectMouseButton(c.button, true);
    Devices().InjectMouseButton(c.button, false);
    // Reading is what uses up the kept press: the first read gives 128 and the second 0, with no
    // frame between them.
    EXPECT_EQ(Devices().ReadMouse().Buttons[c.byte], 128);
    EXPECT_EQ(Devices().ReadMouse().Buttons[c.byte], 0);
  }
  // A button held across the read and let go before the next is simply up then.
  PushButton(SDL_BUTTON_LEFT, true);
  Frame();
  // The earlier frame has already seen this press, so nothing is held over and the release shows
  // at once.
  PushButton(SDL_BUTTON_LEFT, false);
  Frame();
  EXPECT_EQ(mouse_->Button(), 0);
}

TEST_F(MouseTest, ButtonAutoRepeatAtItsStrictBounds) {
  mouse_->SetOkToFire(2, 300, 100);
  Devices().InjectMouseButton(SDL_BUTTON_RIGHT, true);
  Frame();
  std::vector<int> fired;
  for (int f = 1; f <= 33; ++f) {
    if (mouse_->OkToFire(2)) fired.push_back(f);
    EXPECT_FALSE(mouse_->OkToFire(1)) << "the left button is up";
  }
  // The press fires on the first call, the wait of 300 takes 20 more calls, and each repeat of 100
  // takes 6. No Frame runs in the loop, so the count advances with the calls to OkToFire.
  EXPECT_EQ(fired, (std::vector<int>{1, 21, 27, 33}));
  Devices().InjectMouseButton(SDL_BUTTON_RIGHT, false);
  Frame();
  EXPECT_FALSE(mouse_->OkToFire(2));
}

// Every button number other than 1 tests the right button, through the right button's
// auto-repeat record.
TEST_F(MouseTest, ButtonNumbersOtherThanOneAreTheRightButton) {
  for (int32_t other : {0, 3, -1, 1000}) {
    SCOPED_TRACE(other);
    mouse_->SetOkToFire(other, 300, 100);
    Devices().InjectMouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_TRUE(mouse_->OkToFire(other));
    EXPECT_FALSE(mouse_->OkToFire(2)) << "the same record: the press has fired";
    EXPECT_FALSE(mouse_->OkToFire(1));
    // The button has to come up before the next number is tried, since each round expects a new
    // press to fire at once.
    Devices().InjectMouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    EXPECT_FALSE(mouse_->OkToFire(other));
  }
}

TEST_F(MouseTest, BoxAndCircleHitTestsAtTheirEdges) {
  struct Case {
    float mx, my;
    bool box, circle;
  };
  // Box (10, 10, 5, 5) covers pixels 10..14. Circle at (20, 20) radius 3: the 1x1 box at
  // the mouse must come strictly nearer than 3.
  const Case cases[] = {
      {14, 14, true, false}, {15, 14, false, false}, {10, 10, true, false}, {9, 12, false, false},
      {20, 20, false, true}, {23, 20, false, false}, {22.5f, 20, false, true}, {16.5f, 20, false, true},
      {16, 20, false, false},
  };
  for (const auto& c : cases) {
    mouse_->X(c.mx);
    mouse_->Y(c.my);
    EXPECT_EQ(mouse_->IsOverBox(10, 10, 5, 5), c.box) << c.mx << "," << c.my;
    // At x 16.5 the mouse's box ends at 17.5, 2.5 from the centre, and hits. At x 16 it ends at
    // 17, exactly 3 away, and misses, as does x 23 on the other side.
    EXPECT_EQ(mouse_->IsOverCircle(20, 20, 3), c.circle) << c.mx << "," << c.my;
  }
}

TEST_F(MouseTest, ActivateSetsTheCursorAndTheSpeedButKeepsTheAnimation) {
  CursorRecord& c = State().Cursor;
  // Values set beforehand show that Activate leaves the animation fields alone.
  c.AnimMode = 1;
  c.AnimIndex = 4;
  mouse_->Activate(3, 10.5f, 11.5f, 24.4f, 23.6f, 2.0f);
  EXPECT_TRUE(c.Enabled);
  EXPECT_EQ(c.Texture, 3);
  EXPECT_EQ(c.SrcX, 10) << "halves go to the even neighbour";
  EXPECT_EQ(c.SrcY, 12);
  EXPECT_EQ(c.Width, 24);
  EXPECT_EQ(c.Height, 24);
  EXPECT_EQ(c.Alpha, 255);
  EXPECT_FALSE(c.Shadow);
  EXPECT_FLOAT_EQ(c.ShadowX, 2.0f);
  EXPECT_FLOAT_EQ(c.ShadowY, 2.0f);
  EXPECT_EQ(c.ShadowAlpha, 30);
  EXPECT_FALSE(c.Blend);
  EXPECT_FLOAT_EQ(mouse_->Speed(), 2.0f);
  EXPECT_EQ(c.AnimMode, 1);
  EXPECT_EQ(c.AnimIndex, 4);

  // The last argument is the enabled flag, so a cursor can be set up hidden and shown later. Both
  // alphas round to even as well: 128.5 becomes 128 and 60.5 becomes 60.
  mouse_->Activate(1, 0, 0, 8, 8, 1.0f, 128.5f, true, -1.5f, 3.0f, 60.5f, true, false);
  EXPECT_FALSE(mouse_->Enabled());
  EXPECT_EQ(c.Alpha, 128);
  EXPECT_TRUE(c.Shadow);
  EXPECT_FLOAT_EQ(c.ShadowX, -1.5f);
  EXPECT_EQ(c.ShadowAlpha, 60);
  EXPECT_TRUE(c.Blend);
  mouse_->Enabled(true);
  EXPECT_TRUE(c.Enabled);
}

TEST_F(MouseTest, WithoutDevicesLastFramesMovementIsNotAppliedAgain) {
  mouse_->X(100);
  PushMotion(5, 0);
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 105.0f);
  ReleaseDirectInput();
  // With no devices to read, the movement must become zero. A stale XM of 5 would carry the
  // position to 110 and then 115.
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(mouse_->X(), 105.0f);
  EXPECT_EQ(mouse_->XM(), 0);
  EXPECT_EQ(mouse_->Button(), 0);
}

TEST_F(MouseTest, AnExclusiveFullScreenMouseIsRelative) {
  struct Case {
    bool windowed, exclusive, relative;
  };
  for (const auto& c : {Case{true, false, false}, Case{true, true, false}, Case{false, false, false},
                        Case{false, true, true}}) {
    // Both flags must be set before init_di, which picks relative mode from them.
    State().Windowed = c.windowed;
    State().ExclusiveMouse = c.exclusive;
    ASSERT_TRUE(init_di());
    EXPECT_EQ(Devices().RelativeMouse(), c.relative) << c.windowed << c.exclusive;
  }
}

TEST_F(MouseTest, StartUpSetsSpeedOneAndARestoreKeepsTheChosenSpeed) {
  mouse_->Speed(2.0f);
  // The restore runs first, while the speed is still 2; after init_di has set it to 1, a kept
  // speed could not be told from a reset one.
  ASSERT_TRUE(RestoreInputDevices());
  EXPECT_FLOAT_EQ(mouse_->Speed(), 2.0f);
  ASSERT_TRUE(init_di());
  EXPECT_FLOAT_EQ(mouse_->Speed(), 1.0f);
}

}  // namespace
}  // namespace kwz::test
