#pragma once
// Inside the engine only: the auto-repeat of a held key or button. It fires on the
// press, then, once the hold is longer than the delay, each time the repeat time passes
// the interval. Times are milliseconds of the engine's smoothed frame time.
#include <cstdint>

namespace kwz {

struct AutoRepeat {
  int16_t Code = 0;
  float HeldTime = 0;
  float RepeatDelay = 0;
  float RepeatTime = 0;
  float RepeatInterval = 0;
  bool Fired = false;

  void Set(int16_t code, float delay, float interval) {
    Code = code;
    RepeatDelay = delay;
    RepeatInterval = interval;
    HeldTime = 0;
    RepeatTime = 0;
    Fired = false;
  }

  // One test per frame with the key's state and the frame time; both comparisons are
  // strict. Releasing keeps the repeat time, so a quick re-press continues the count.
  bool Fire(bool down, float delta) {
    if (!down) {
      Fired = false;
      HeldTime = 0;
      return false;
    }
    HeldTime += delta;
    if (HeldTime > RepeatDelay) {
      RepeatTime += delta;
      if (RepeatTime > RepeatInterval) {
        RepeatTime = 0;
        Fired = false;
        return true;
      }
      return false;
    }
    if (!Fired) {
      Fired = true;
      return true;
    }
    return false;
  }
};

}  // namespace kwz
