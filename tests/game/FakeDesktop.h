#pragma once
// The desktop side of the game cursor, as a test sets it: the game's frame and the
// pointer where the test puts them, and a show counter that counts like the system's.
#include <cstdint>

#include "GameMouse.h"

namespace vantorel::test {

struct FakeDesktop {
  bool window = true;
  int32_t left = 192, top = 144, right = 832, bottom = 624;  // a 640 x 480 frame
  bool overWindow = true;  // the pointer is over the game's window
  int32_t x = 0, y = 0;
  int showCount = 0;
  int calls = 0;

  void PlaceFrame(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  cMouse::Desktop Bind() {
    return {[this](int32_t& cx, int32_t& cy) {
              cx = x;
              cy = y;
              return overWindow;
            },
            [this](int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
              l = left;
              t = top;
              r = right;
              b = bottom;
              return window;
            },
            [this](bool show) {
              showCount += show ? 1 : -1;
              ++calls;
            }};
  }
};

}  // namespace vantorel::test
