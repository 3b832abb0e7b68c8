#pragma once
// cButton: one engine Bob made into an on-screen button. It follows the game cursor,
// takes a press that starts on it, plays an optional pressed animation of source frames,
// may draw a text label, and raises ButtonClick when a mouse button goes down on it and
// comes up on it again.
//
// Its owner calls, each frame and in this order, CheckMouseMove, CheckMouseDown and
// CheckMouseUp with mouse button 1 and the cursor position, and Render while the button
// is visible.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

class cButton {
 public:
  // ButtonClick(Button): the mouse button (1 left, 2 right) that was released.
  using ClickHandler = std::function<void(int32_t Button)>;
  // The size, in pixels, of a label as the game's window font sets it.
  using TextMeasure = std::function<void(const std::string& text, float& width, float& height)>;

  explicit cButton(Game& game);
  cButton(const cButton&) = delete;
  cButton& operator=(const cButton&) = delete;

  // Takes the drawable with its texture and source rectangle already set: its size and
  // source position become the button's size and resting frame.
  void Create(kwz::Ref<kwz::Bob> Sprite, const std::string& Name);
  // Appends one source position to the pressed animation.
  void AddDownAnimation(int32_t SrcX, int32_t SrcY);
  // Moves the button to X, Y (a negative value keeps that coordinate), steps the pressed
  // animation and draws the button and its label.
  void Render(int32_t X, int32_t Y);
  void CheckMouseMove(float X, float Y);
  // A held mouse button inside starts the press; held outside, it cancels it.
  void CheckMouseDown(uint8_t Button, float X, float Y);
  // A released mouse button ends the press, raising ButtonClick when it is inside.
  void CheckMouseUp(uint8_t Button, float X, float Y);
  void ChangeTexture(int32_t Texture);
  // Back to the resting frame.
  void ResetAnimation();
  // Whether the cursor was over the button at the last CheckMouseMove.
  bool IsMouseOver() const { return isMouseOver_; }

  void OnButtonClick(ClickHandler handler) { onClick_ = std::move(handler); }
  void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

  const kwz::Ref<kwz::Bob>& ButtonBob() const { return buttonBob_; }
  bool Animating() const { return animating_; }

 private:
  bool Inside(float X, float Y) const;
  // The press flag of a mouse button; buttons above 10 raise error 9.
  bool& ButtonDown(uint8_t Button);
  void DrawLabel();

  Game& game_;
  kwz::Ref<kwz::Bob> buttonBob_;
  std::string buttonName_;
  int32_t width_ = 0, height_ = 0;
  int32_t srcX_ = 0, srcY_ = 0;
  bool isMouseOver_ = false;
  std::array<bool, 11> buttonDown_{};
  bool animating_ = false;
  // Entry 0 stands for the resting frame and is never shown.
  std::vector<std::pair<int32_t, int32_t>> downFrames_{{0, 0}};
  size_t frameIndex_ = 0;
  uint32_t lastFrameTick_ = 0;
  ClickHandler onClick_;
  TextMeasure measure_;
};

}  // namespace vantorel
