// Game pads on SDL's virtual joysticks: the axis range and its reduction to directions,
// buttons and their latches, both pad kinds, and pads that come and go.
#include <gtest/gtest.h>

#include <vector>

#include <kwz210/Error.h>
#include <kwz210/GamePad.h>
#include "core/Services.h"
#include "RaisedError.h"
#include "InputFixture.h"
#include "support/VirtualPad.h"

namespace kwz::test {
namespace {

class GamePadTest : public InputFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputFixture::SetUp();
  }
  void TearDown() override {
    InputFixture::TearDown();
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // Plugs a pad in and starts the input devices again, as start-up would find it.
  VirtualPad& Plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN, int axes = 2, int buttons = 12,
                   int hats = 1) {
    pads_.push_back(std::make_unique<VirtualPad>(type, axes, buttons, hats));
    return *pads_.back();
  }
  void StartUp() {
    EXPECT_TRUE(init_di());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The SDL axis value that lands on a given point of 0..10000.
  static int16_t SdlAxisFor(int32_t target) {
    for (int v = -32768; v <= 32767; ++v) {
      if (platform::AxisToRange(v) == target) return static_cast<int16_t>(v);
    }
    ADD_FAILURE() << "no SDL value gives " << target;
    return 0;
  }

  std::vector<std::unique_ptr<VirtualPad>> pads_;
  std::shared_ptr<GamePad> pad_ = detail::MakeService<GamePad>();
};

TEST(AxisRange, SdlAxesLandOnZeroToTenThousand) {
  EXPECT_EQ(platform::AxisToRange(-32768), 0);
  EXPECT_EQ(platform::AxisToRange(0), 5000);
  EXPECT_EQ(platform::AxisToRange(32767), 10000);
  EXPECT_EQ(platform::AxisToRange(-40000), 0);
  for (int v = -32767; v <= 32767; ++v) {
    ASSERT_GE(platform::AxisToRange(v), platform::AxisToRange(v - 1)) << "monotonic at " << v;
  }
}

TEST_F(GamePadTest, StartUpCountsTheFirstTwoPadsAndTheirButtons) {
  Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 10, 0);
  Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 40, 0);
  Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 6, 0);
  StartUp();
  EXPECT_EQ(pad_->PadTotal(), 2);
  EXPECT_EQ(pad_->Pad1ButtonTotal(), 10);
  EXPECT_EQ(pad_->Pad2ButtonTotal(), 32) << "the record holds 32 buttons";
  EXPECT_TRUE(State().GamePadPresent[0]);
  EXPECT_TRUE(State().GamePadPresent[1]);
}

TEST_F(GamePadTest, NoPadsIsNoFailure) {
  StartUp();
  EXPECT_EQ(pad_->PadTotal(), 0);
  pad_->Poll();
  EXPECT_EQ(pad_->X(1), 0);
  EXPECT_EQ(pad_->Xpos(2), 0);
  EXPECT_FALSE(pad_->ButtonPressed(1, 0));
}

TEST_F(GamePadTest, AxesReduceToDirectionsAtTheThresholds) {
  VirtualPad& stick = Plug();
  StartUp();
  const std::pair<int32_t, int32_t> cases[] = {{0, -1},    {3999, -1}, {4000, 0},  {5000, 0},
                                               {6000, 0},  {6001, 1},  {10000, 1}};
  for (const auto& [raw, direction] : cases) {
    stick.Axis(0, SdlAxisFor(raw));
    stick.Axis(1, SdlAxisFor(10000 - raw));
    pad_->Poll();
    EXPECT_EQ(pad_->Xpos(1), raw);
    EXPECT_EQ(pad_->Ypos(1), 10000 - raw);
    EXPECT_EQ(pad_->X(1), direction) << raw;
    EXPECT_EQ(pad_->Y(1), -direction) << raw;
  }
}

TEST_F(GamePadTest, DirectionsForAnyIndexButOneArePadTwos) {
  VirtualPad& first = Plug();
  VirtualPad& second = Plug();
  StartUp();
  first.Axis(0, -32768);
  second.Axis(0, 32767);
  pad_->Poll();
  EXPECT_EQ(pad_->X(1), -1);
  EXPECT_EQ(pad_->X(2), 1);
  EXPECT_EQ(pad_->X(7), 1);
  EXPECT_EQ(pad_->X(0), 1);
  // Values change only with a poll.
  first.Axis(0, 32767);
  EXPECT_EQ(pad_->X(1), -1);
  pad_->Poll();
  EXPECT_EQ(pad_->X(1), 1);
}

TEST_F(GamePadTest, ButtonsAndTheirOnceLatches) {
  VirtualPad& stick = Plug();
  StartUp();
  std::vector<bool> once;
  for (bool down : {true, true, false, true}) {
    stick.Button(3, down);
    pad_->Poll();
    EXPECT_EQ(pad_->Button(1, 3), down ? 128 : 0);
    EXPECT_EQ(pad_->ButtonPressed(1, 3), down);
    once.push_back(pad_->ButtonPressedOnce(1, 3));
  }
  EXPECT_EQ(once, (std::vector<bool>{true, false, false, true}));
  EXPECT_FALSE(pad_->ButtonPressed(1, 2));
}

TEST_F(GamePadTest, AGameControllerReadsInItsStandardLayout) {
  VirtualPad& controller = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  StartUp();
  ASSERT_EQ(pad_->PadTotal(), 1);
  // The virtual controller's own mapping: a b x y back guide start ls rs lb rb, then the
  // direction pad; axes: left x y, right x y, the triggers.
  controller.Axis(0, 32767);
  controller.Axis(1, -32768);
  controller.Button(1, true);   // B
  controller.Button(9, true);   // left shoulder
  controller.Button(14, true);  // right on the direction pad
  pad_->Poll();
  EXPECT_EQ(pad_->X(1), 1);
  EXPECT_EQ(pad_->Y(1), -1);
  EXPECT_TRUE(pad_->ButtonPressed(1, 1)) << "B is button 1";
  EXPECT_TRUE(pad_->ButtonPressed(1, 4)) << "the left shoulder is button 4";
  EXPECT_FALSE(pad_->ButtonPressed(1, 0));
  EXPECT_FALSE(pad_->ButtonPressed(1, 9));
}

TEST_F(GamePadTest, APadUnpluggedBetweenPollsIsAbsentWithoutAnError) {
  VirtualPad& stick = Plug();
  StartUp();
  stick.Axis(0, 32767);
  stick.Button(0, true);
  pad_->Poll();
  ASSERT_EQ(pad_->X(1), 1);
  ASSERT_TRUE(pad_->ButtonPressedOnce(1, 0));

  stick.Unplug();
  EXPECT_NO_THROW(pad_->Poll());
  EXPECT_FALSE(State().GamePadPresent[0]);
  EXPECT_EQ(pad_->X(1), 0);
  EXPECT_EQ(pad_->Xpos(1), 0);
  EXPECT_EQ(pad_->Button(1, 0), 0);
  DoEvents();  // the removal event as well
  EXPECT_NO_THROW(pad_->Poll());
  EXPECT_EQ(pad_->PadTotal(), 1) << "the count is the start-up's";

  // Plugged in again, a pad takes the free place and counts from its first press.
  VirtualPad& again = Plug();
  DoEvents();
  again.Button(0, true);
  pad_->Poll();
  EXPECT_TRUE(State().GamePadPresent[0]);
  EXPECT_TRUE(pad_->ButtonPressedOnce(1, 0));
}

TEST_F(GamePadTest, PadAndButtonIndexesOutsideTheTablesRaiseError9) {
  Plug();
  StartUp();
  pad_->Poll();
  for (int32_t badPad : {0, 3, -1}) {
    EXPECT_EQ(RaisedNumber([&] { pad_->Xpos(badPad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->Ypos(badPad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->Button(badPad, 0); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->ButtonPressed(badPad, 0); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->ButtonPressedOnce(badPad, 0); }), 9);
  }
  for (int32_t badButton : {-1, 32}) {
    EXPECT_EQ(RaisedNumber([&] { pad_->Button(1, badButton); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->ButtonPressed(2, badButton); }), 9);
    EXPECT_EQ(RaisedNumber([&] { pad_->ButtonPressedOnce(1, badButton); }), 9);
  }
  EXPECT_NO_THROW(pad_->Button(2, 31));
}

}  // namespace
}  // namespace kwz::test
