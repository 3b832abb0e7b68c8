#pragma once
// cFade: a full-screen cover ("fade.png") drawn over the frame with an alpha that follows
// the time since StartFade, raising FadeDone once the fade's time has run out.
#include <cstdint>
#include <functional>
#include <utility>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

// FadeType values.
inline constexpr int32_t FadeOut = 0;  // the cover's alpha falls from 255 to 0
inline constexpr int32_t FadeIn = 1;   // it rises from 0 to 255

class cFade {
 public:
  using DoneHandler = std::function<void()>;

  // Builds the cover from the texture cache.
  explicit cFade(Game& game);
  cFade(const cFade&) = delete;
  cFade& operator=(const cFade&) = delete;

  // Starts (or restarts) a fade of FadeType lasting Duration ms from now.
  void StartFade(int32_t FadeType, int32_t Duration);
  // Draws the cover at this moment's alpha; once more than the duration has passed it
  // raises FadeDone, on every call from then on. Nothing before the first StartFade or
  // for a type other than 0 and 1.
  void Render();
  // A fade has been started (it stays True once set).
  bool IsFading() const { return isFading_; }
  int32_t FadeType() const { return fadeType_; }

  void OnFadeDone(DoneHandler handler) { onDone_ = std::move(handler); }
  const kwz::Ref<kwz::Bob>& FadeBob() const { return fadeBob_; }

 private:
  kwz::Ref<kwz::Bob> fadeBob_;
  bool isFading_ = false;
  int32_t fadeType_ = 0;
  uint32_t fadeStart_ = 0;
  int32_t fadeDuration_ = 0;
  DoneHandler onDone_;
};

}  // namespace vantorel
