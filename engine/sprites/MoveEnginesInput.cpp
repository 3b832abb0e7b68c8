// Engines driven by the player's input, read from this frame's snapshots (every sprite of
// a frame sees the same input): KeyMove steers with four keys inside a box, Mouse pins the
// sprite under the cursor, and Button makes a three-row push button whose clicks the
// client collects with ButtonClicked.
#include <cstddef>

#include <kwz210/SpriteEngine.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/IndexedTable.h"
#include "core/InputSetup.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteInputTests.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

constexpr int32_t kKeyCodes = 256;

// The button's frame rows.
constexpr int32_t kRowUp = 0, kRowOver = 1, kRowPressed = 2;

void CheckKey(int32_t key) {
  if (key < 0 || key >= kKeyCodes) detail::RaiseIndexOutOfRange();
}

// A sprite's sound slot, played from its start, once; channel 0 is silent.
void PlayChannel(uint8_t channel) {
  if (channel > 0) SoundPlaySlot(channel, false, 0);
}

// Moves one coordinate against (`backKey`, giving -1) or along (`onKey`, giving +1) its
// axis, the first key winning when both are held, and keeps it inside low..high; 0 when
// neither key is down.
int32_t SteerAxis(float& v, float speed, int32_t backKey, int32_t onKey, float low, float high, float delta) {
  if (KeyIsDown(backKey)) {
    v = v - speed * delta;
    if (v < low) v = low;
    return -1;
  }
  if (KeyIsDown(onKey)) {
    v = v + speed * delta;
    if (v > high) v = high;
    return 1;
  }
  return 0;
}

void ClampInto(float& v, float low, float high) {
  if (v < low) {
    v = low;
  } else if (v > high) {
    v = high;
  }
}

}  // namespace

bool KeyIsDown(int32_t key) {
  CheckKey(key);
  return KeyDown(static_cast<uint8_t>(key));
}

EngineEnd StepKeyMove(SpriteRecord& r, float delta) {
  r.DirectionCode = kDirectionNone;
  const int32_t vertical = SteerAxis(r.Y, r.YDir, r.KeyUp, r.KeyDown, r.YMin, r.YMax, delta);
  if (vertical != 0) r.DirectionCode = vertical < 0 ? kDirectionUp : kDirectionDown;
  // The horizontal code wins a diagonal: this engine never reports 1, 3, 5 or 7.
  const int32_t horizontal = SteerAxis(r.X, r.XDir, r.KeyLeft, r.KeyRight, r.XMin, r.XMax, delta);
  if (horizontal != 0) r.DirectionCode = horizontal < 0 ? kDirectionLeft : kDirectionRight;
  return EngineEnd::Running;
}

EngineEnd StepMouse(SpriteRecord& r, float) {
  const CoreState& s = State();
  // The cursor is in screen pixels; the map camera turns it into world pixels.
  r.X = s.MouseX + r.EngineXOffset + s.MapView.X;
  r.Y = s.MouseY + r.EngineYOffset + s.MapView.Y;
  ClampInto(r.X, r.XMin, r.XMax);
  ClampInto(r.Y, r.YMin, r.YMax);
  return EngineEnd::Running;
}

EngineEnd StepButton(SpriteRecord& r, float) {
  const CoreState& s = State();
  const int32_t buttons = s.MouseButtons;
  // Both buttons at once (or anything unknown) leave the button as it is.
  if (buttons != 0 && buttons != 1 && buttons != 2) return EngineEnd::Running;
  // A one-pixel rectangle at the cursor, not moved by the camera.
  const bool hit = SpriteOverlapsRect(r, s.MouseX, s.MouseY, 1.0f, 1.0f);
  if (buttons == 0) {
    r.ButtonDownPlayed = false;
    if (hit && r.ButtonPressed == 1) {
      // Released over the sprite it was pressed over (or dragged onto): a click.
      r.ButtonClicked = true;
      r.YFrame = kRowUp;
      r.ButtonPressed = 0;
      PlayChannel(r.UpSFXChannel);
    } else if (hit) {
      r.YFrame = kRowOver;
      if (!r.ButtonOverPlayed && r.OverSFXChannel > 0) {
        PlayChannel(r.OverSFXChannel);
        r.ButtonOverPlayed = true;
      }
    } else {
      r.YFrame = kRowUp;
      r.ButtonPressed = 0;
      r.ButtonOverPlayed = false;
    }
    return EngineEnd::Running;
  }
  if (!hit) {
    r.YFrame = kRowUp;
    r.ButtonPressed = 0;
    return EngineEnd::Running;
  }
  r.YFrame = kRowPressed;
  r.ButtonPressed = 1;
  if (!r.ButtonDownPlayed) {
    r.ButtonDownPlayed = true;
    PlayChannel(r.DownSFXChannel);
  }
  return EngineEnd::Running;
}

int32_t SpriteEngine::ButtonClicked() {
  auto& table = SpriteLayer().SpriteTable;
  for (int32_t i = 1; i <= table.Last(); ++i) {
    SpriteRecord& r = table[i];
    if (r.Enabled == 1 && r.ButtonClicked) {
      r.ButtonClicked = false;
      return i;
    }
  }
  return 0;
}

void SpriteEngine::KeyMove(int32_t Sprite, float XDir, float YDir, int32_t KeyLeft, int32_t KeyUp, int32_t KeyRight,
                           int32_t KeyDown, float XMin, float YMin, float XMax, float YMax) {
  // Checked here so that a bad key raises error 9 now, not in a later frame.
  for (int32_t key : {KeyLeft, KeyUp, KeyRight, KeyDown}) CheckKey(key);
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.XDir = XDir;
  r.YDir = YDir;
  r.KeyLeft = KeyLeft;
  r.KeyUp = KeyUp;
  r.KeyRight = KeyRight;
  r.KeyDown = KeyDown;
  StoreBox(r, XMin, YMin, XMax, YMax);
  r.EngineType = engine_code::KeyMove;
  r.DirectionCode = DirectionCodeOfVelocity(XDir, YDir);
}

void SpriteEngine::Button(int32_t Sprite, uint8_t UpSFXChannel, uint8_t OverSFXChannel, uint8_t DownSFXChannel) {
  // A channel past the sound slots raises error 9 now, not in a later frame's step.
  for (uint8_t channel : {UpSFXChannel, OverSFXChannel, DownSFXChannel})
    if (channel > SoundSlotCount) detail::RaiseIndexOutOfRange();
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.UpSFXChannel = UpSFXChannel;
  r.OverSFXChannel = OverSFXChannel;
  r.DownSFXChannel = DownSFXChannel;
  r.EngineType = engine_code::Button;
  // A delayed start is cancelled, and the animation would overwrite the frame row.
  r.PendingEngineType = engine_code::None;
  r.Delay = 0;
  r.AnimMode = 0;
  r.EngineState = 0;
  r.ButtonPressed = 0;
  r.ButtonClicked = false;
  r.ButtonOverPlayed = false;
  r.ButtonDownPlayed = false;
}

void SpriteEngine::Mouse(int32_t Sprite, float XOffset, float YOffset, float XMin, float YMin, float XMax, float YMax) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.EngineXOffset = XOffset;
  r.EngineYOffset = YOffset;
  StoreBox(r, XMin, YMin, XMax, YMax);
  r.EngineType = engine_code::Mouse;
}

}  // namespace kwz
