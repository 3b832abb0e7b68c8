#pragma once
// The first two game pads: each pad's x and y axes reduced to a direction of -1, 0 or
// +1, the raw axes (0 to 10000), 32 buttons and their once-latches. Pads are numbered 1
// and 2, buttons 0 to 31. Unlike the keyboard and mouse the pads are read only by Poll,
// once a frame. A pad unplugged counts as absent from the next Poll on: its values
// return to 0, with no error.
#include <cstdint>
#include <memory>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API GamePad {
 public:
  explicit GamePad(ServiceKey);
  ~GamePad();

  // Reads both present pads and reduces their axes: under 4000 is -1, 4000 to 6000 is
  // 0, over 6000 is +1.
  void Poll();
  // Directions: pad 1 when GamePadIndex is 1, pad 2 for any other value.
  int32_t X(int32_t GamePadIndex);
  int32_t Y(int32_t GamePadIndex);
  // Raw axes of the last poll. GamePadIndex must be 1 or 2 and ButtonIndex 0 to 31 here
  // and in the button members (error 9 otherwise).
  int32_t Xpos(int32_t GamePadIndex);
  int32_t Ypos(int32_t GamePadIndex);
  // The button byte: 0 up, 128 down.
  int32_t Button(int32_t GamePadIndex, int32_t ButtonIndex);
  bool ButtonPressed(int32_t GamePadIndex, int32_t ButtonIndex);
  // True once per press: again only after a poll in which the button was up.
  bool ButtonPressedOnce(int32_t GamePadIndex, int32_t ButtonIndex);
  // The pads and their buttons found when the input devices started.
  int32_t PadTotal();
  int32_t Pad1ButtonTotal();
  int32_t Pad2ButtonTotal();

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace kwz
