#pragma once
// A button of the play panel (Exit, Restart): a Bob that tracks a mouse press that goes
// down on it and comes up on it, shows its pressed frames meanwhile, and then calls its
// click handler once.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Bob.h"
#include "Object.h"

namespace vantorel {

class Game;

class PlayButton {
 public:
  explicit PlayButton(Game& game) : game_(game) {}
  // Takes the Bob with its texture and resting frame already set.
  void Create(kwz::Ref<kwz::Bob> sprite);
  void AddDownAnimation(int32_t SrcX, int32_t SrcY) { downFrames_.emplace_back(SrcX, SrcY); }
  void OnClick(std::function<void()> click) { click_ = std::move(click); }
  void CheckMouseMove(float X, float Y) { mouseOver_ = Inside(X, Y); }
  void CheckMouseDown(int32_t Button, float X, float Y);
  void CheckMouseUp(int32_t Button, float X, float Y);
  void Render();
  bool IsMouseOver() const { return mouseOver_; }

 private:
  bool Inside(float X, float Y) const;
  void ResetAnimation();

  Game& game_;
  kwz::Ref<kwz::Bob> bob_;
  int32_t width_ = 0, height_ = 0, srcX_ = 0, srcY_ = 0;
  std::vector<std::pair<int32_t, int32_t>> downFrames_{{0, 0}};
  size_t frameIndex_ = 0;
  uint32_t lastFrameTick_ = 0;
  bool animating_ = false;
  bool down_ = false;
  bool mouseOver_ = false;
  std::function<void()> click_;
};

}  // namespace vantorel
