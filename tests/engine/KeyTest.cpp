// The keyboard: key codes from real window-system events, the once-latch, auto-repeat on
// the engine's frame time, the named keys and the waits that keep handling events.
#include <gtest/gtest.h>

#include <vector>

#include <kwz210/Error.h>
#include <kwz210/Key.h>
#include "core/Services.h"
#include "RaisedError.h"
#include "InputFixture.h"

namespace kwz::test {
namespace {

class KeyTest : public InputFixture {
 protected:
  std::shared_ptr<Key> key_ = detail::MakeService<Key>();
};

struct KeyCase {
  SDL_Scancode scancode;
  int32_t code;
};

TEST_F(KeyTest, EventsSetTheDirectInputCodeOfEachKey) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_BACKSPACE, 14},   {SDL_SCANCODE_TAB, 15},       {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_RETURN, 28},      {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_GRAVE, 41},       {SDL_SCANCODE_LSHIFT, 42},    {SDL_SCANCODE_BACKSLASH, 43},
      {SDL_SCANCODE_Z, 44},           {SDL_SCANCODE_M, 50},         {SDL_SCANCODE_SLASH, 53},
      {SDL_SCANCODE_RSHIFT, 54},      {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_SPACE, 57},       {SDL_SCANCODE_CAPSLOCK, 58},  {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},         {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
      {SDL_SCANCODE_KP_7, 71},        {SDL_SCANCODE_KP_MINUS, 74},  {SDL_SCANCODE_KP_5, 76},
      {SDL_SCANCODE_KP_PLUS, 78},     {SDL_SCANCODE_KP_0, 82},      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},    {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_KP_ENTER, 156},   {SDL_SCANCODE_RCTRL, 157},    {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},    {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_HOME, 199},       {SDL_SCANCODE_UP, 200},       {SDL_SCANCODE_PAGEUP, 201},
      {SDL_SCANCODE_LEFT, 203},       {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_DOWN, 208},       {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
      {SDL_SCANCODE_DELETE, 211},     {SDL_SCANCODE_LGUI, 219},     {SDL_SCANCODE_RGUI, 220},
      {SDL_SCANCODE_APPLICATION, 221},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    PushKey(c.scancode, true);
    Frame();
    EXPECT_EQ(State().KeyboardState[c.code], 128);
    EXPECT_TRUE(key_->Pressed(c.code));
    int down = 0;
    for (uint8_t b : State().KeyboardState) down += b != 0;
    EXPECT_EQ(down, 1) << "one key, one byte";
    PushKey(c.scancode, false);
    Frame();
    EXPECT_EQ(State().KeyboardState[c.code], 0);
  }
}

TEST_F(KeyTest, InjectedKeysTakeTheSamePathAsEvents) {
  Devices().InjectKey(SDL_SCANCODE_RCTRL, true);
  Frame();
  EXPECT_TRUE(key_->Pressed(157));
  Devices().InjectKey(SDL_SCANCODE_RCTRL, false);
  Frame();
  EXPECT_FALSE(key_->Pressed(157));
}

TEST_F(KeyTest, PressedReadsTheFrameSnapshotAndPollReadsNow) {
  PushKey(SDL_SCANCODE_SPACE, true);
  EXPECT_FALSE(key_->Pressed(57)) << "the snapshot is the frame's";
  EXPECT_TRUE(key_->Poll(57));
  EXPECT_TRUE(key_->Pressed(57)) << "Poll refreshed the snapshot";
}

TEST_F(KeyTest, PressedOnceLatchesUntilTheKeyIsSeenUp) {
  std::vector<bool> seen;
  const bool downPerFrame[] = {true, true, true, false, true, true};
  for (bool down : downPerFrame) {
    PushKey(SDL_SCANCODE_RETURN, down);
    Frame();
    seen.push_back(key_->PressedOnce(28));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false, true, false}));
}

TEST_F(KeyTest, PressedOnceNeedsAFrameSeenUpNotJustAReleaseBetweenFrames) {
  PushKey(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_TRUE(key_->PressedOnce(30));
  // Released and pressed again between two frames: the snapshot never shows it up.
  PushKey(SDL_SCANCODE_A, false);
  PushKey(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_FALSE(key_->PressedOnce(30));
}

TEST_F(KeyTest, ATapBetweenTwoReadsIsDownInTheFirstReadAndUpInTheNext) {
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_LEFT, false);
    Frame();
    EXPECT_EQ(State().KeyboardState[203], 128);
    EXPECT_TRUE(key_->PressedOnce(203)) << "every tap counts once";
    Frame();
    EXPECT_EQ(State().KeyboardState[203], 0);
    EXPECT_FALSE(key_->PressedOnce(203));
  }
  // Poll reads the device too: the tap shows in the first read only.
  PushKey(SDL_SCANCODE_A, true);
  PushKey(SDL_SCANCODE_A, false);
  EXPECT_TRUE(key_->Poll(30));
  EXPECT_FALSE(key_->Poll(30));
}

// The frames (1-based) on which OkToFire is True while the key is held with a steady Delta.
std::vector<int> FiringFrames(Key& key, int32_t code, int frames) {
  std::vector<int> fired;
  for (int f = 1; f <= frames; ++f) {
    if (key.OkToFire(code)) fired.push_back(f);
  }
  return fired;
}

TEST_F(KeyTest, OkToFireRepeatsAfterTheDelayAtItsStrictBounds) {
  key_->SetOkToFire(57, 300, 100);
  PushKey(SDL_SCANCODE_SPACE, true);
  Frame();
  // Delta 20: held 300 at frame 15 is not yet over the delay; repeat time 100 at frame
  // 20 is not yet over the interval; 120 at frame 21 is.
  EXPECT_EQ(FiringFrames(*key_, 57, 33), (std::vector<int>{1, 21, 27, 33}));
}

TEST_F(KeyTest, OkToFireReleaseResetsTheHoldButNotTheRepeatTime) {
  key_->SetOkToFire(57, 40, 50);
  PushKey(SDL_SCANCODE_SPACE, true);
  Frame();
  // Held 20, 40 (first fire), 60 and 80 (repeat time 20, 40).
  EXPECT_EQ(FiringFrames(*key_, 57, 4), (std::vector<int>{1}));
  PushKey(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_FALSE(key_->OkToFire(57));
  PushKey(SDL_SCANCODE_SPACE, true);
  Frame();
  // A new press fires at once; past the delay the kept repeat time 40 goes over 50 at once.
  EXPECT_EQ(FiringFrames(*key_, 57, 3), (std::vector<int>{1, 3}));
}

TEST_F(KeyTest, OkToFireWithoutSetUpFiresEveryFrameHeld) {
  PushKey(SDL_SCANCODE_X, true);
  Frame();
  EXPECT_EQ(FiringFrames(*key_, 45, 4), (std::vector<int>{1, 2, 3, 4}));
  PushKey(SDL_SCANCODE_X, false);
  Frame();
  EXPECT_FALSE(key_->OkToFire(45));
}

TEST_F(KeyTest, ScanNamesTheLastDownKeyOfTheTable) {
  EXPECT_EQ(key_->Scan(), "");
  PushKey(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_EQ(key_->Scan(), "A");
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_EQ(key_->Scan(), "ESC");
  PushKey(SDL_SCANCODE_A, false);
  PushKey(SDL_SCANCODE_ESCAPE, false);

  const std::pair<SDL_Scancode, const char*> named[] = {
      {SDL_SCANCODE_Q, "Q"},        {SDL_SCANCODE_0, "0"},         {SDL_SCANCODE_KP_0, "0"},
      {SDL_SCANCODE_KP_9, "9"},     {SDL_SCANCODE_BACKSPACE, "BACK"}, {SDL_SCANCODE_RETURN, "RETURN"},
      {SDL_SCANCODE_KP_ENTER, "RETURN"}, {SDL_SCANCODE_PAUSE, "PAUSE"}, {SDL_SCANCODE_SPACE, " "},
      {SDL_SCANCODE_INSERT, "INSERT"}, {SDL_SCANCODE_DELETE, "DELETE"}, {SDL_SCANCODE_F1, ""},
  };
  for (const auto& [scancode, name] : named) {
    PushKey(scancode, true);
    Frame();
    EXPECT_EQ(key_->Scan(), name) << SDL_GetScancodeName(scancode);
    PushKey(scancode, false);
    Frame();
  }
}

TEST_F(KeyTest, WaitReturnsTheKeyOnlyAfterItIsReleasedAndKeepsHandlingEvents) {
  PushKey(SDL_SCANCODE_KP_5, true);
  ReleaseAfterPings release(SDL_SCANCODE_KP_5, 5);
  const std::string name = key_->Wait();
  release.WaitEnded();
  EXPECT_EQ(name, "5");
  EXPECT_EQ(release.Answered(), 5);
  EXPECT_TRUE(release.HeldWhileAnswering());
  EXPECT_FALSE(key_->Pressed(76));
}

TEST_F(KeyTest, ClearWaitsForTheReleaseAndResetsTheLatch) {
  PushKey(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(key_->PressedOnce(17));
  {
    ReleaseAfterPings release(SDL_SCANCODE_W, 3);
    key_->Clear(17);
    release.WaitEnded();
    EXPECT_TRUE(release.HeldWhileAnswering());
  }
  // The latch is clear, so the next press counts even without a frame seen up between.
  PushKey(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(key_->PressedOnce(17));
}

TEST_F(KeyTest, WaitsEndWhenThereIsNoKeyboard) {
  PushKey(SDL_SCANCODE_W, true);
  Frame();
  ReleaseDirectInput();
  EXPECT_FALSE(key_->Pressed(17)) << "nothing is held on released devices";
  key_->Clear(17);
  EXPECT_EQ(key_->Wait(), "");
}

TEST_F(KeyTest, KeyCodesOutsideTheTableRaiseError9) {
  for (int32_t bad : {-1, 256, 100000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RaisedNumber([&] { key_->Pressed(bad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { key_->Poll(bad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { key_->PressedOnce(bad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { key_->Clear(bad); }), 9);
    EXPECT_EQ(RaisedNumber([&] { key_->SetOkToFire(bad, 1, 1); }), 9);
    EXPECT_EQ(RaisedNumber([&] { key_->OkToFire(bad); }), 9);
  }
  EXPECT_NO_THROW(key_->Pressed(0));
  EXPECT_NO_THROW(key_->Pressed(255));
}

}  // namespace
}  // namespace kwz::test
