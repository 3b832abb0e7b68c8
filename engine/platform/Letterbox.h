#pragma once
// Where the frame sits in a window: the largest rectangle of the frame's shape that
// fits, centred, and the way back from a window position to a frame pixel. Plain
// arithmetic, no window.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kwz::platform {

struct Letterbox {
  double Scale = 1, Left = 0, Top = 0, Width = 0, Height = 0;
};

inline Letterbox PlaceFrame(int32_t outW, int32_t outH, int32_t frameW, int32_t frameH) {
  Letterbox box;
  box.Scale = std::min(static_cast<double>(outW) / frameW, static_cast<double>(outH) / frameH);
  box.Width = frameW * box.Scale;
  box.Height = frameH * box.Scale;
  box.Left = (outW - box.Width) / 2;
  box.Top = (outH - box.Height) / 2;
  return box;
}

// The frame pixel under a window position, held inside the frame; the position itself
// when the window has no size.
inline void MapToFrame(int32_t windowW, int32_t windowH, int32_t frameW, int32_t frameH,
                       int32_t x, int32_t y, float& frameX, float& frameY) {
  frameX = static_cast<float>(x);
  frameY = static_cast<float>(y);
  if (windowW <= 0 || windowH <= 0) return;
  const Letterbox box = PlaceFrame(windowW, windowH, frameW, frameH);
  frameX = static_cast<float>(std::clamp(std::floor((x - box.Left) / box.Scale), 0.0, frameW - 1.0));
  frameY = static_cast<float>(std::clamp(std::floor((y - box.Top) / box.Scale), 0.0, frameH - 1.0));
}

}  // namespace kwz::platform
