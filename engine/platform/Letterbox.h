#pragma once
// Where the frame shows in a window: as large as fits with its aspect kept, centred, on
// whole pixels. Presenting and mapping the pointer back to the frame share it, so a
// click lands on what the player sees.
#include <cstdint>

namespace kwz::platform {

struct Letterbox {
  // The frame's rectangle in window pixels; empty when the window has no room at all.
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  // Each frame pixel covers a whole number of window pixels both ways, so sampling the
  // nearest pixel keeps the picture crisp.
  bool WholeScale = false;

  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// The frame of frameWidth x frameHeight in a window of windowWidth x windowHeight. Any
// size of zero or less gives an empty letterbox.
Letterbox FitFrame(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight);

// Whether the window shows the frame pixel for pixel, so that it can be drawn straight
// into the window: the window is the frame's size and the gamma leaves every colour as
// it is. A display adds its own needs of the frame target (a frame read after its
// present) on top.
bool FrameShowsAsDrawn(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth, int32_t windowHeight,
                       float gamma);

// A window pixel as the frame pixel shown there, clamped to the frame (a point on a
// border or outside the window takes the nearest edge). With an empty letterbox the
// point is only clamped.
void WindowToFramePoint(const Letterbox& box, int32_t frameWidth, int32_t frameHeight, int32_t windowX,
                        int32_t windowY, float& frameX, float& frameY);

}  // namespace kwz::platform
