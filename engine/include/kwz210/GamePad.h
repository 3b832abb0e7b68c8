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

// Pad and button numbers for the members below. The buttons are named as pads label
// them, from 1: Button1 is button index 0. Plain int32_t constants, as the members take.
namespace pad {
inline constexpr int32_t Pad1 = 1;
inline constexpr int32_t Pad2 = 2;
inline constexpr int32_t Button1 = 0;
inline constexpr int32_t Button2 = 1;
inline constexpr int32_t Button3 = 2;
inline constexpr int32_t Button4 = 3;
inline constexpr int32_t Button5 = 4;
inline constexpr int32_t Button6 = 5;
inline constexpr int32_t Button7 = 6;
inline constexpr int32_t Button8 = 7;
inline constexpr int32_t Button9 = 8;
inline constexpr int32_t Button10 = 9;
inline constexpr int32_t Button11 = 10;
inline constexpr int32_t Button12 = 11;
inline constexpr int32_t Button13 = 12;
inline constexpr int32_t Button14 = 13;
inline constexpr int32_t Button15 = 14;
inline constexpr int32_t Button16 = 15;
inline constexpr int32_t Button17 = 16;
inline constexpr int32_t Button18 = 17;
inline constexpr int32_t Button19 = 18;
inline constexpr int32_t Button20 = 19;
inline constexpr int32_t Button21 = 20;
inline constexpr int32_t Button22 = 21;
inline constexpr int32_t Button23 = 22;
inline constexpr int32_t Button24 = 23;
inline constexpr int32_t Button25 = 24;
inline constexpr int32_t Button26 = 25;
inline constexpr int32_t Button27 = 26;
inline constexpr int32_t Button28 = 27;
inline constexpr int32_t Button29 = 28;
inline constexpr int32_t Button30 = 29;
inline constexpr int32_t Button31 = 30;
inline constexpr int32_t Button32 = 31;
}  // namespace pad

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
