#pragma once
// The mouse: a software position kept inside a boundary by Scene.Begin, the buttons
// (with once-per-press and auto-repeat variants), last frame's raw movement and wheel,
// hit tests against circles, boxes and sprites, and the engine-drawn cursor that
// Scene.Render draws. Buttons are numbered 1 (left) and 2 (right).
#include <cstdint>
#include <memory>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Mouse {
 public:
  explicit Mouse(ServiceKey);
  ~Mouse();

  // The position; a new value is stored as given and clamped by the next Scene.Begin.
  float X();
  void X(float value);
  float Y();
  void Y(float value);
  void SetBoundary(float XMin, float YMin, float XMax, float YMax);
  // 0 none, 1 left, 2 right, 3 both.
  int32_t Button();
  // Last frame's raw movement in x, y and the wheel (120 per notch).
  int32_t XM();
  int32_t YM();
  int32_t ZM();
  bool Button1Pressed();
  bool Button2Pressed();
  // True once per press: again only after a frame in which the button was up.
  bool Button1PressedOnce();
  bool Button2PressedOnce();
  // Auto-repeat of a held button, as the keyboard's: Button 1 is the left button, and any
  // other value stands for the right one (button 2).
  void SetOkToFire(int32_t Button, float RepeatDelay, float RepeatSpeed);
  bool OkToFire(int32_t Button);
  // The factor applied to the raw movement.
  float Speed();
  void Speed(float value);
  // Whether Scene.Render draws the cursor.
  bool Enabled();
  void Enabled(bool value);
  // Sets the cursor's image, look and the mouse speed; an animation set earlier runs on.
  void Activate(int32_t Texture, float SrcX, float SrcY, float Width, float Height, float Speed,
                float Alpha = 255.0f, bool Shadow = false, float ShadowX = 2.0f, float ShadowY = 2.0f,
                float ShadowAlpha = 30.0f, bool Blend = false, bool Enabled = true);
  // Makes the cursor play an animation of the animation table from its first frame:
  // repeating, or once (Repeat False), when it stops on its last frame. An index outside
  // the table raises error 9.
  void Animate(int32_t AnimIndex, float AnimSpeed, bool Repeat = true);
  bool IsOverCircle(float x1, float y1, float Radius);
  // Edges inclusive: the box covers x1 .. x1 + Width - 1.
  bool IsOverBox(float x1, float y1, float Width, float Height);
  // The first sprite whose collision area is under the mouse, 0 for none. IsOverSprite
  // searches the whole table with the mouse taken into the map view (its screen offset
  // removed, its camera added); IsOverSpriteRange searches StartSprite to EndSprite with
  // the camera added only. A sprite outside the table raises error 9.
  int32_t IsOverSprite();
  int32_t IsOverSpriteRange(int32_t StartSprite, int32_t EndSprite);

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace kwz
