/*
 * Turns a press and release on one Bob into a single click: CheckMouseDown arms the button, Render
 * steps the pressed frames, and CheckMouseUp disarms it and calls the handler if the pointer is
 * still inside. Create must come first, since drawing and the hit test use its Bob.
 */
#include "PlayButton.h"

#include "Clock.h"
#include "Game.h"
#include "GameMouse.h"
#include "Numbers.h"

namespace vantorel {

void PlayButton::Create(kwz::Ref<kwz::Bob> sprite) {
  bob_ = std::move(sprite);
  width_ = bob_->Width();
  height_ = bob_->Height();
  srcX_ = bob_->SourceX();
  srcY_ = bob_->SourceY();
  frameIndex_ = 0;
}

bool PlayButton::Inside(float X, float Y) const {
  return X >= bob_->X() && X <= bob_->X() + width_ && Y >= bob_->Y() && Y <= bob_->Y() + height_;
}

void PlayButton::ResetAnimation() {
  animating_ = false;
  frameIndex_ = 0;
  bob_->SourceX(srcX_);
  bob_->SourceY(srcY_);
}

void PlayButton::CheckMouseDown(int32_t Button, float X, float Y) {
  if (!game_.GameMouse->IsButtonPressed(Button)) return;
  if (Inside(X, Y)) {
    down_ = true;
    animating_ = true;
  } else {
    down_ = false;
    ResetAnimation();
  }
}

void PlayButton::CheckMouseUp(int32_t Button, float X, float Y) {
  if (game_.GameMouse->IsButtonPressed(Button) || !down_) return;
  // Cleared before the handler runs, so further calls with the button up do not click again.
  down_ = false;
  ResetAnimation();
  if (Inside(X, Y) && click_) click_();
}

void PlayButton::Render() {
  if (animating_ && kwz::TickDiff(kwz::TickCount(), lastFrameTick_) > 50) {
    // The index moves before it is used, so entry 0 is not shown; the last frame stays while the
    // button is held.
    if (frameIndex_ + 1 < downFrames_.size()) {
      ++frameIndex_;
      bob_->SourceX(downFrames_[frameIndex_].first);
      bob_->SourceY(downFrames_[frameIndex_].second);
    }
    lastFrameTick_ = kwz::TickCount();
  }
  bob_->Render();
}

}  // namespace vantorel
