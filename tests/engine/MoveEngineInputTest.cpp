// The input-driven engines on real window-system events read into the frame's input
// snapshots: KeyMove, Mouse and Button with its rows, sounds and click order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <kwz210/Sound.h>
#include <kwz210/SpriteEngine.h>
#include "core/AudioSetup.h"
#include "core/Services.h"
#include "engine/InputFixture.h"
#include "engine/MoveEngineFixture.h"
#include "engine/RaisedError.h"
#include "platform/Mixer.h"
#include "sprites/SpriteLayer.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace kwz::test {
namespace {

// DirectInput codes of the arrow keys.
constexpr int32_t kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;

// Fixture for tests that push window events, read them into the input snapshots with Frame and
// then step the engine. It also provides a six-sprite table and three loaded sounds. held,
// leftDown and rightDown remember what has been pushed, so the helpers know what to release or
// change.
class MoveEngineInputTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    CoreState& s = State();
    SpriteLayer() = SpriteState{};
    SpriteLayer().SpriteTable.Reset(6);
    SpriteLayer().SpriteData.Reset(6);
    s.MapView = MapViewRecord{};
    // The sounds below are loaded by bare file name, so the media path has to point at the
    // temporary folder before the first Load.
    s.MediaPath = dir.str();
    s.Mixer = std::make_shared<platform::Mixer>(44100);
    s.SoundOn = true;
    s.SoundMute = false;
    // Three sounds in slots 1..3, long enough to be still playing when looked at.
    for (int32_t slot = 1; slot <= 3; ++slot) {
      const std::string name = "b" + std::to_string(slot) + ".wav";
      WriteFile(dir / name, MakeWav(1, 16, 44100, Constant(1, 4410, 0.5f)));
      ASSERT_TRUE(sound->Load(slot, name));
    }
  }
  void TearDown() override {
    // Sounds are let go while the mixer they play through still exists.
    SoundRelease();
    CoreState& s = State();
    s.Mixer.reset();
    s.SoundOn = false;
    SpriteLayer() = SpriteState{};
    s.MapView = MapViewRecord{};
    s.MediaPath.clear();
    InputFixture::TearDown();
  }

  SpriteRecord& R(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }
  SpriteRecord& Place(int32_t sprite, float x, float y) { return PlaceSprite(sprite, x, y); }

  // Holds exactly these keys from the next frame on.
  void HoldKeys(std::initializer_list<SDL_Scancode> keys) {
    // A key in both the old and the new set gets an up and then a down before Frame reads them, so
    // it ends the frame held.
    for (SDL_Scancode k : held) PushKey(k, false);
    held.assign(keys);
    for (SDL_Scancode k : held) PushKey(k, true);
    Frame();
  }
  // Puts the cursor at (x, y) with these mouse buttons held, for the next frame.
  void Cursor(float x, float y, bool left, bool right) {
    State().MouseX = x;
    State().MouseY = y;
    if (left != leftDown) PushButton(SDL_BUTTON_LEFT, left);
    if (right != rightDown) PushButton(SDL_BUTTON_RIGHT, right);
    leftDown = left;
    rightDown = right;
    Frame();
  }
  // Which of slots 1..3 started since the last look, as "U", "O", "D" (up, over, down).
  std::string Played() {
    const char* names = "UOD";
    std::string played;
    for (int32_t slot = 1; slot <= 3; ++slot) {
      platform::SoundVoice& voice = *State().SoundSlots[static_cast<size_t>(slot)].Buffer;
      // Stopping each voice after the look makes a sound count once. The letters come in slot
      // order, not in the order of playing.
      if (voice.IsPlaying()) played += names[slot - 1];
      voice.Stop();
    }
    return played;
  }

  TempDir dir;
  std::shared_ptr<Sound> sound = detail::MakeService<Sound>();
  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
  std::vector<SDL_Scancode> held;
  bool leftDown = false, rightDown = false;
};

TEST_F(MoveEngineInputTest, KeyMoveSteersWithTheFirstOfEachPairAndReportsTheHorizontalCode) {
  struct Case {
    std::initializer_list<SDL_Scancode> keys;
    float dx, dy;
    int32_t code;
  };
  // Speeds of 0.1 and 0.2 times a Delta of 10 give the steps of 1 and 2 pixels in the table.
  State().Delta = 10;
  // Codes run clockwise from 0 for up through 2 right, 4 down and 6 left, with 8 for still. A
  // horizontal key decides the code even when a vertical one moves the sprite too: left with up
  // gives 6.
  const Case cases[] = {
      {{}, 0, 0, 8},
      {{SDL_SCANCODE_UP}, 0, -2, 0},
      {{SDL_SCANCODE_DOWN}, 0, 2, 4},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, 0, -2, 0},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, -1, 0, 6},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, -1, -2, 6},
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, 1, 2, 2},
      {{SDL_SCANCODE_A}, 0, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.code);
    SpriteRecord& r = Place(1, 100, 100);
    engine->KeyMove(1, 0.1f, 0.2f, kLeft, kUp, kRight, kDown, 0, 0, 640, 480);
    HoldKeys(c.keys);
    EXPECT_TRUE(StepSpriteEngine(1));
    EXPECT_FLOAT_EQ(r.X, 100 + c.dx);
    EXPECT_FLOAT_EQ(r.Y, 100 + c.dy);
    EXPECT_EQ(r.DirectionCode, c.code);
  }
}

TEST_F(MoveEngineInputTest, KeyMoveStaysInItsBoxAndNeverEnds) {
  State().Delta = 10;
  SpriteRecord& r = Place(1, 100, 0.5f);
  // Speed 5 at Delta 10 is 50 pixels a frame, so the first step would take the sprite to (50,
  // -49.5) and the box holds it at (95, 0).
  engine->KeyMove(1, 5, 5, kLeft, kUp, kRight, kDown, 95, 0, 640, 480);
  EXPECT_EQ(r.EngineType, 23);
  EXPECT_EQ(r.DirectionCode, 3);  // from the speeds, until the first step
  HoldKeys({SDL_SCANCODE_UP, SDL_SCANCODE_LEFT});
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(StepSpriteEngine(1));
    EXPECT_FLOAT_EQ(r.Y, 0);
    EXPECT_FLOAT_EQ(r.X, 95);
  }
  HoldKeys({SDL_SCANCODE_UP});
  StepSpriteEngine(1);
  EXPECT_EQ(r.DirectionCode, 0);  // held against the bound, it still says up
  // A Length of 1 is far below the 1000 that 100 frames of Delta 10 add up to, yet the engine
  // neither ends nor counts it down. After 11 frames the sprite already sits at (640, 480).
  r.Length = 1;
  HoldKeys({SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT});
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(StepSpriteEngine(1));
  EXPECT_FLOAT_EQ(r.X, 640);
  EXPECT_FLOAT_EQ(r.Y, 480);
  EXPECT_EQ(r.EngineType, 23);
  EXPECT_FLOAT_EQ(r.Length, 1);
}

TEST_F(MoveEngineInputTest, KeyMoveRejectsKeyCodesOutsideTheKeyboard) {
  SpriteRecord& r = Place(1, 100, 100);
  for (int32_t bad : {-1, 256}) {
    EXPECT_EQ(RaisedNumber([&] { engine->KeyMove(1, 1, 1, bad, kUp, kRight, kDown, 0, 0, 640, 480); }), 9);
    EXPECT_EQ(RaisedNumber([&] { engine->KeyMove(1, 1, 1, kLeft, kUp, kRight, bad, 0, 0, 640, 480); }), 9);
  }
  EXPECT_EQ(r.EngineType, 0);
  // The second call in the loop passes a good left key, so KeyLeft still being 0 shows that a bad
  // last key is caught before the first is stored.
  EXPECT_EQ(r.KeyLeft, 0);
  // A key code changed behind the setter's back is caught by the step, not read past.
  engine->KeyMove(1, 1, 1, kLeft, kUp, kRight, kDown, 0, 0, 640, 480);
  r.KeyUp = 999;
  EXPECT_EQ(RaisedNumber([] { StepSpriteEngine(1); }), 9);
}

TEST_F(MoveEngineInputTest, MousePinsTheSpriteUnderTheCursorInWorldPixelsInsideItsBox) {
  struct Case {
    float cursorX, cursorY, cameraX, cameraY, offsetX, offsetY;
    float x, y;
  };
  // The expected place is cursor plus camera plus offset, then clamped to the box 0..500 by
  // 0..300: 300 + 50 + 1 gives 351 and 200 + 70 + 2 gives 272, while 10 - 50 = -40 becomes 0.
  const Case cases[] = {
      {10, 10, 100, 0, 0, 0, 110, 10},   {10, 10, 0, 0, -4, 6, 6, 16},       {600, 400, 0, 0, 0, 0, 500, 300},
      {10, 10, -50, -50, 0, 0, 0, 0},    {300, 200, 50, 70, 1, 2, 351, 272}, {600, 10, 0, 0, 0, 0, 500, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursorX << "," << c.cursorY);
    SpriteRecord& r = Place(1, 0, 0);
    engine->Mouse(1, c.offsetX, c.offsetY, 0, 0, 500, 300);
    EXPECT_EQ(r.EngineType, 32);
    State().MapView.X = c.cameraX;
    State().MapView.Y = c.cameraY;
    Cursor(c.cursorX, c.cursorY, false, false);
    EXPECT_TRUE(StepSpriteEngine(1));
    EXPECT_FLOAT_EQ(r.X, c.x);
    EXPECT_FLOAT_EQ(r.Y, c.y);
  }
}

// One frame of the mouse and what the button shows and plays after its step.
struct ButtonFrame {
  float x, y;
  bool left, right;
  // Cell row shown: 0 up, 1 under the cursor, 2 held down.
  int32_t row;
  int32_t pressed;
  // Stays true after the release frame until ButtonClicked reports it or Button clears it.
  bool clicked;
  const char* sounds;
};

// The sprite is the cell 100..131 x 100..131; (110, 110) is over it, (50, 50) off it.
TEST_F(MoveEngineInputTest, ButtonRowsSoundsAndClicksFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<ButtonFrame> frames;
  };
  // A click needs the release to happen over the sprite; where the press began does not matter.
  // With both buttons down the step changes nothing, so the sprite still counts as pressed at (50,
  // 50) and the later release over it clicks. 131 is the last pixel of the cell and 132 the first
  // off it.
  const Case cases[] = {
      {"press over, release over: one click, the up sound, row 0 then 1",
       {{110, 110, false, false, 1, 0, false, "O"},
        {110, 110, true, false, 2, 1, false, "D"},
        {110, 110, true, false, 2, 1, false, ""},
        {110, 110, false, false, 0, 0, true, "U"},
        {110, 110, false, false, 1, 0, true, ""}}},
      {"press over, move off, release: no click",
       {{110, 110, true, false, 2, 1, false, "D"},
        {50, 50, true, false, 0, 0, false, ""},
        {50, 50, false, false, 0, 0, false, ""},
        {110, 110, false, false, 1, 0, false, "O"}}},
      {"press outside, drag over, release over: a click, the press sound on coming over",
       {{50, 50, true, false, 0, 0, false, ""},
        {110, 110, true, false, 2, 1, false, "D"},
        {110, 110, false, false, 0, 0, true, "U"}}},
      {"off and back while held: the press is taken again without a second sound",
       {{110, 110, false, true, 2, 1, false, "D"},
        {50, 50, false, true, 0, 0, false, ""},
        {131, 131, false, true, 2, 1, false, ""},
        {132, 131, false, false, 0, 0, false, ""}}},
      {"both buttons leave everything as it was",
       {{110, 110, true, false, 2, 1, false, "D"},
        {50, 50, true, true, 2, 1, false, ""},
        {110, 110, false, false, 0, 0, true, "U"}}},
      {"the hover sound again only after being seen off with the buttons up",
       {{110, 110, false, false, 1, 0, false, "O"},
        {50, 50, true, false, 0, 0, false, ""},
        {110, 110, false, false, 1, 0, false, ""},
        {50, 50, false, false, 0, 0, false, ""},
        {110, 110, false, false, 1, 0, false, "O"}}},
  };
  // With sound off nothing plays and the button works the same.
  for (bool soundOn : {true, false}) {
    State().SoundOn = soundOn;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (soundOn ? "" : ", sound off"));
      SpriteRecord& r = Place(1, 100, 100);
      // Channels 1, 2 and 3 are up, over and down, matching the letters of Played. The setter also
      // clears the sound and click flags of the previous script, so each script starts unclicked.
      engine->Button(1, 1, 2, 3);
      // Lets go of buttons the previous script left down and moves the cursor off the sprite;
      // Played then stops what is still sounding.
      Cursor(0, 0, false, false);
      Played();
      int frame = 0;
      for (const ButtonFrame& f : c.frames) {
        SCOPED_TRACE(++frame);
        Cursor(f.x, f.y, f.left, f.right);
        ASSERT_TRUE(StepSpriteEngine(1));
        EXPECT_EQ(r.YFrame, f.row);
        EXPECT_EQ(r.ButtonPressed, f.pressed);
        EXPECT_EQ(static_cast<bool>(r.ButtonClicked), f.clicked);
        EXPECT_EQ(Played(), soundOn ? f.sounds : "");
      }
    }
  }
}

TEST_F(MoveEngineInputTest, ButtonHitTestUsesTheCollisionShapeAtTheUnshiftedCursor) {
  SpriteRecord& r = Place(1, 100, 100);
  engine->Button(1);
  // The map camera does not move the cursor for the button.
  State().MapView.X = 300;
  // Shifted by the camera, the cursor would be at 410 and miss the cell at 100..131.
  Cursor(110, 110, false, false);
  StepSpriteEngine(1);
  EXPECT_EQ(r.YFrame, 1);
  EXPECT_EQ(Played(), "") << "silent channels";
  // A circle of radius 5 about the cell's corner plus (16, 16): its corner is off it.
  r.CollideAsCircle = true;
  // The circle's centre is (116, 116): (101, 101) is about 21 pixels away though inside the cell,
  // and (118, 117) about 2.2.
  r.CollideRadius = 5;
  r.CollideXOffset = r.CollideYOffset = 16;
  Cursor(101, 101, false, false);
  StepSpriteEngine(1);
  EXPECT_EQ(r.YFrame, 0);
  Cursor(118, 117, false, false);
  StepSpriteEngine(1);
  EXPECT_EQ(r.YFrame, 1);
  // Collision off: nothing is over it.
  r.CollideEnabled = false;
  StepSpriteEngine(1);
  EXPECT_EQ(r.YFrame, 0);
}

TEST_F(MoveEngineInputTest, ButtonSetterClearsItsStateAndCancelsADelayedStart) {
  SpriteRecord& r = Place(1, 100, 100);
  engine->Move(1, 1, 0, 0, 0, 640, 480);
  // The delay parks the Move engine as pending and switches the sprite off; Button drops the first
  // but leaves the second.
  engine->Delay(1, 500);
  // These are made non-zero first; otherwise the zeros checked below would prove nothing.
  r.AnimMode = 1;
  r.EngineState = 4;
  r.ButtonPressed = 1;
  r.ButtonClicked = r.ButtonOverPlayed = r.ButtonDownPlayed = true;
  engine->Button(1, 7, 8, 9);
  EXPECT_EQ(r.EngineType, 24);
  EXPECT_EQ(r.PendingEngineType, 0);
  EXPECT_EQ(r.Delay, 0);
  EXPECT_EQ(r.Enabled, 0);  // the delay had switched it off; it stays off
  EXPECT_EQ(r.AnimMode, 0);
  EXPECT_EQ(r.EngineState, 0);
  EXPECT_EQ(r.ButtonPressed, 0);
  EXPECT_FALSE(r.ButtonClicked || r.ButtonOverPlayed || r.ButtonDownPlayed);
  EXPECT_EQ((std::vector<int>{r.UpSFXChannel, r.OverSFXChannel, r.DownSFXChannel}), (std::vector<int>{7, 8, 9}));
  // Channels past the 64 sound slots are refused at once, writing nothing.
  engine->Move(1, 1, 0, 0, 0, 640, 480);
  EXPECT_EQ(RaisedNumber([this] { engine->Button(1, 65); }), 9);
  EXPECT_EQ(RaisedNumber([this] { engine->Button(1, 1, 2, 255); }), 9);
  EXPECT_EQ(r.EngineType, 1);
  // Still 7 although the second call named a good up channel of 1: a bad down channel is caught
  // before the up channel is stored.
  EXPECT_EQ(r.UpSFXChannel, 7);
  engine->Button(1, 64, 64, 64);
  EXPECT_EQ(r.UpSFXChannel, 64);
}

TEST_F(MoveEngineInputTest, ButtonClickedReportsTheLowestPendingClickOfASpriteThatIsOn) {
  for (int32_t s = 1; s <= 6; ++s) Place(s, 0, 0);
  // Clicks are set in the order 5, 2, 3 to show that the lowest sprite number wins, not the oldest
  // click.
  R(5).ButtonClicked = true;
  R(2).ButtonClicked = true;
  R(3).ButtonClicked = true;
  R(3).Enabled = 0;
  R(4).ButtonClicked = true;
  R(4).Enabled = 2;  // only exactly on counts
  // Each call takes the click it reports, so the second moves on to 5, passing over 3, which is
  // off, and 4.
  EXPECT_EQ(engine->ButtonClicked(), 2);
  EXPECT_EQ(engine->ButtonClicked(), 5);
  EXPECT_EQ(engine->ButtonClicked(), 0);
  // The off sprite's click waits for it.
  R(3).Enabled = 1;
  EXPECT_EQ(engine->ButtonClicked(), 3);
  // Sprite 4 still holds its click, but an Enabled of 2 keeps it from being reported.
  EXPECT_EQ(engine->ButtonClicked(), 0);
  // An empty table gives 0 rather than an error.
  SpriteLayer().SpriteTable.Reset(0);
  EXPECT_EQ(engine->ButtonClicked(), 0);
}

}  // namespace
}  // namespace kwz::test
