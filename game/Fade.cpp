#include "Fade.h"

#include <algorithm>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/Numbers.h>
#include "TextureCache.h"

namespace vantorel {

cFade::cFade(Game& game) {
  fadeBob_ = kwz::CreateObject<kwz::Bob>("Bob");
  fadeBob_->Texture(game.TextureCache->Texture("fade.png"));
  fadeBob_->TextureRect(0, 0, 640, 480);
  fadeBob_->X(0);
  fadeBob_->Y(0);
  fadeBob_->OriginTopLeft(true);
  fadeBob_->Enabled(true);
}

void cFade::StartFade(int32_t FadeType, int32_t Duration) {
  fadeStart_ = kwz::TickCount();
  fadeType_ = FadeType;
  fadeDuration_ = Duration;
  isFading_ = true;
}

void cFade::Render() {
  if (!isFading_ || (fadeType_ != FadeIn && fadeType_ != FadeOut)) return;
  // A clock read before the fade started counts as no time passed.
  const int64_t elapsed = std::max<int64_t>(0, kwz::TickDiff(kwz::TickCount(), fadeStart_));
  // A fade of no length has run its whole course at once.
  const float rise = fadeDuration_ > 0 ? static_cast<float>(static_cast<double>(elapsed * 255) / fadeDuration_) : 255.0f;
  if (fadeType_ == FadeIn) {
    fadeBob_->Alpha(rise);
    if (fadeBob_->Alpha() > 255) fadeBob_->Alpha(255);
  } else {
    fadeBob_->Alpha(255 - rise);
    if (fadeBob_->Alpha() < 0) fadeBob_->Alpha(0);
  }
  fadeBob_->Render();
  if (kwz::TickDiff(kwz::TickCount(), fadeStart_) > fadeDuration_ && onDone_) onDone_();
}

}  // namespace vantorel
