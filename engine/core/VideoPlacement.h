#pragma once
// Where a video shows on the screen: its aspect kept, ScreenScale percent of the screen
// in the limiting direction, centred.
#include <cstdint>

namespace kwz {

struct VideoRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// Raises error 11 for a zero video width or height (the aspect divides by them).
VideoRect FitVideo(int32_t videoWidth, int32_t videoHeight, int32_t screenScale, int32_t screenWidth,
                   int32_t screenHeight);

}  // namespace kwz
