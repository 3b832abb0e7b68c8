/*
 * Answers game pad queries from a snapshot of two pads that Poll takes. Between polls the readings
 * stay fixed, so Poll has to run regularly for the other methods to see changes. ButtonPressedOnce
 * adds a latch for each button, which its own calls set and release.
 */
#include <kwz210/GamePad.h>

#include <array>

#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "platform/Input.h"

namespace kwz {

namespace {

// The band from 4000 to 6000, both ends included, counts as centered: 3999 gives -1 and 6001 gives
// 1.
int32_t Direction(int32_t axis) {
  if (axis < 4000) return -1;
  if (axis <= 6000) return 0;
  return 1;
}

size_t PadIndex(int32_t gamePadIndex) {
  if (gamePadIndex != 1 && gamePadIndex != 2) Raise(err::SubscriptOutOfRange, "kwz210.GamePad");
  return static_cast<size_t>(gamePadIndex - 1);
}

// Buttons count from 0, whereas pads count from 1.
size_t ButtonSlot(int32_t buttonIndex) {
  if (buttonIndex < 0 || buttonIndex > 31) Raise(err::SubscriptOutOfRange, "kwz210.GamePad");
  return static_cast<size_t>(buttonIndex);
}

}  // namespace

struct GamePad::Data {
  struct Pad {
    platform::PadReading record;
    int32_t x = 0, y = 0;
    // Kept apart from record, so a new reading does not release the latch of a held button.
    std::array<bool, 32> latches{};
  };
  std::array<Pad, 2> pads;

  // X and Y take pad 1 for index 1 and pad 2 for any other value.
  Pad& Directions(int32_t gamePadIndex) { return pads[gamePadIndex == 1 ? 0 : 1]; }
  Pad& Checked(int32_t gamePadIndex) { return pads[PadIndex(gamePadIndex)]; }
};

GamePad::GamePad(ServiceKey) : data_(std::make_unique<Data>()) {}
GamePad::~GamePad() = default;

void GamePad::Poll() {
  auto& s = State();
  for (size_t i = 0; i < data_->pads.size(); ++i) {
    auto& pad = data_->pads[i];
    platform::PadReading reading;
    // Without input devices both pads count as absent.
    const bool present = s.InputDevices && s.InputDevices->ReadPad(static_cast<int>(i), reading);
    if (present) {
      pad.record = reading;
      pad.x = Direction(reading.X);
      pad.y = Direction(reading.Y);
    } else {
      // Absent, or unplugged since the last poll: the pad reads as one never found.
      pad = Data::Pad{};
    }
    // Indexed from 0 here, while the button totals below use entries 1 and 2.
    s.GamePadPresent[i] = present;
  }
}

// An index of 3 reads pad 2 here, but raises an error in Xpos and Ypos.
int32_t GamePad::X(int32_t GamePadIndex) { return data_->Directions(GamePadIndex).x; }
int32_t GamePad::Y(int32_t GamePadIndex) { return data_->Directions(GamePadIndex).y; }
int32_t GamePad::Xpos(int32_t GamePadIndex) { return data_->Checked(GamePadIndex).record.X; }
int32_t GamePad::Ypos(int32_t GamePadIndex) { return data_->Checked(GamePadIndex).record.Y; }

int32_t GamePad::Button(int32_t GamePadIndex, int32_t ButtonIndex) {
  auto& pad = data_->Checked(GamePadIndex);
  return pad.record.Buttons[ButtonSlot(ButtonIndex)];
}

bool GamePad::ButtonPressed(int32_t GamePadIndex, int32_t ButtonIndex) {
  return Button(GamePadIndex, ButtonIndex) != 0;
}

// True on the first call that finds the button down, then false until a call has seen it up. Calls
// that find down, down, up, down return true, false, false, true. A release that falls between two
// calls goes unnoticed, so call it after each poll.
bool GamePad::ButtonPressedOnce(int32_t GamePadIndex, int32_t ButtonIndex) {
  auto& pad = data_->Checked(GamePadIndex);
  const size_t b = ButtonSlot(ButtonIndex);
  const bool down = pad.record.Buttons[b] != 0;
  bool& latch = pad.latches[b];
  if (latch) {
    if (!down) latch = false;
    return false;
  }
  if (down) latch = true;
  return down;
}

// The totals come from the engine state; Poll does not change them when a pad comes or goes.
int32_t GamePad::PadTotal() { return State().GamePadCount; }
int32_t GamePad::Pad1ButtonTotal() { return State().GamePadButtonCount[1]; }
int32_t GamePad::Pad2ButtonTotal() { return State().GamePadButtonCount[2]; }

}  // namespace kwz
