/*
 * Gives game code the mouse position, movement, buttons and cursor settings, and tests whether the
 * pointer is over a shape. Those values live in the shared engine state, and the accessors work on
 * it directly without a copy of their own. What this object keeps itself is the memory between
 * calls: the latches behind the PressedOnce members and the repeat records that SetOkToFire sets
 * up and OkToFire asks. Activate and Animate both write the one cursor record, so the later call
 * decides the fields they share, such as width and height.
 */
#include <kwz210/Mouse.h>

#include <array>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/AutoRepeat.h"
#include "core/CoreState.h"
#include "core/CursorAnimation.h"
#include "core/Globals.h"

namespace kwz {

namespace {

// MouseButtons is a sum in which left counts 1 and right 2, so 3 means both are down.
bool LeftDown() {
  const int32_t b = State().MouseButtons;
  return b == 1 || b == 3;
}

bool RightDown() { return State().MouseButtons >= 2; }

// Reports a press once, however long the button is held. Polled with down, down, up, down it gives
// true, false, false, true. The call that reports the press also uses it up, so a second call for
// the same press gives false, and a release counts only if a call sees it.
bool PressedOnce(bool down, bool& latch) {
  if (latch) {
    if (!down) latch = false;
    return false;
  }
  if (down) latch = true;
  return down;
}

}  // namespace

// State that must outlast a call. The latches and the repeat records are independent, so asking
// OkToFire does not use up a PressedOnce.
struct Mouse::Data {
  bool leftLatch = false, rightLatch = false;
  std::array<AutoRepeat, 2> repeats{};  // buttons 1 and 2

  // Any button number other than 1 stands for the right button, and keeps its record.
  AutoRepeat& Repeat(int32_t button) { return repeats[button == 1 ? 0 : 1]; }
};

Mouse::Mouse(ServiceKey) : data_(std::make_unique<Data>()) {}
// Defaulted here rather than in the class, because destroying the unique_ptr needs the complete
// Data type.
Mouse::~Mouse() = default;

float Mouse::X() { return State().MouseX; }
void Mouse::X(float value) { State().MouseX = value; }
float Mouse::Y() { return State().MouseY; }
void Mouse::Y(float value) { State().MouseY = value; }

// Only stores the limits; the current position is not moved into them here.
void Mouse::SetBoundary(float XMin, float YMin, float XMax, float YMax) {
  auto& s = State();
  s.MouseMinX = XMin;
  s.MouseMinY = YMin;
  s.MouseMaxX = XMax;
  s.MouseMaxY = YMax;
}

int32_t Mouse::Button() { return State().MouseButtons; }
int32_t Mouse::XM() { return State().MouseDeltaX; }
int32_t Mouse::YM() { return State().MouseDeltaY; }
int32_t Mouse::ZM() { return State().MouseDeltaZ; }

bool Mouse::Button1Pressed() { return LeftDown(); }
bool Mouse::Button2Pressed() { return RightDown(); }
bool Mouse::Button1PressedOnce() { return PressedOnce(LeftDown(), data_->leftLatch); }
bool Mouse::Button2PressedOnce() { return PressedOnce(RightDown(), data_->rightLatch); }

void Mouse::SetOkToFire(int32_t Button, float RepeatDelay, float RepeatSpeed) {
  data_->Repeat(Button).Set(static_cast<int16_t>(Button), RepeatDelay, RepeatSpeed);
}

bool Mouse::OkToFire(int32_t Button) {
  AutoRepeat& repeat = data_->Repeat(Button);
  // The button test must pick sides as Repeat does, with 1 for left and any other number for
  // right, or a record would follow the wrong button.
  return repeat.Fire(Button == 1 ? LeftDown() : RightDown(), State().Delta);
}

float Mouse::Speed() { return State().MouseSpeed; }
void Mouse::Speed(float value) { State().MouseSpeed = value; }
bool Mouse::Enabled() { return State().Cursor.Enabled; }
void Mouse::Enabled(bool value) { State().Cursor.Enabled = value; }

void Mouse::Activate(int32_t Texture, float SrcX, float SrcY, float Width, float Height, float Speed,
                     float Alpha, bool Shadow, float ShadowX, float ShadowY, float ShadowAlpha, bool Blend,
                     bool Enabled) {
  auto& s = State();
  CursorRecord& c = s.Cursor;
  // Conversions first, so that an overflowing argument leaves the cursor as it was.
  const int32_t srcX = CLng(SrcX), srcY = CLng(SrcY), width = CLng(Width), height = CLng(Height);
  const int32_t alpha = CLng(Alpha), shadowAlpha = CLng(ShadowAlpha);
  c.Enabled = Enabled;
  c.Texture = Texture;
  c.SrcX = srcX;
  c.SrcY = srcY;
  c.Width = width;
  c.Height = height;
  c.Blend = Blend;
  c.Alpha = alpha;
  c.Shadow = Shadow;
  c.ShadowX = ShadowX;
  c.ShadowY = ShadowY;
  c.ShadowAlpha = shadowAlpha;
  // The speed is kept in the state beside the cursor record, in the field that Speed() reads and
  // sets.
  s.MouseSpeed = Speed;
}

// Starts the animation at its first frame and replaces the size that Activate gave with the size
// of the animation's frames.
void Mouse::Animate(int32_t AnimIndex, float AnimSpeed, bool Repeat) {
  auto& s = State();
  const AnimRecord& anim = s.AnimTable[AnimIndex];
  CursorRecord& c = s.Cursor;
  c.AnimMode = Repeat ? 1 : 2;
  c.AnimIndex = AnimIndex;
  c.AnimSpeed = AnimSpeed;
  // Frames count from 1, which is why the first cell is taken from index 1 of the tables below.
  c.Frame = 1.0f;
  c.SrcXOffset = anim.SrcX;
  c.SrcYOffset = anim.SrcY;
  c.Width = anim.FrameWidth;
  c.Height = anim.FrameHeight;
  SetCursorCell(c, anim.Texture[1], anim.XFrame[1], anim.YFrame[1]);
}

// The pointer is tested as a box of 1 by 1 at the mouse position, so the shared collision
// procedures also serve for hit tests.
bool Mouse::IsOverCircle(float x1, float y1, float Radius) {
  const auto& s = State();
  return CollideCircleBox(x1, y1, Radius, s.MouseX, s.MouseY, 1, 1);
}

bool Mouse::IsOverBox(float x1, float y1, float Width, float Height) {
  const auto& s = State();
  return CollideBoxes(s.MouseX, s.MouseY, 1, 1, x1, y1, Width, Height);
}

}  // namespace kwz
