/*
 * Creates, releases and reads the input devices, all through the shared engine state. init_di and
 * RestoreInputDevices both run CreateInputDevices and differ only in whether the mouse speed is
 * reset. ReadInputDevices takes the keyboard first, then the mouse, and then moves the position.
 * KeyDown looks only at the last snapshot, so a key change shows after the next read.
 */
#include "core/InputSetup.h"

#include <exception>

#include "core/CoreState.h"
#include "core/Log.h"
#include "platform/Events.h"
#include "platform/Input.h"

namespace kwz {

namespace {

Trapped CreateInputDevices(bool keepMouseSpeed) {
  auto& s = State();
  try {
    WriteLog("Initializing Direct Input");
    // The old devices go first; if creation then throws, InputDevices stays empty and the readers
    // take their no-device paths.
    ReleaseDirectInput();
    auto input = std::make_shared<platform::Input>();
    input->SetRelativeMouse(!s.Windowed && s.ExclusiveMouse);
    if (!keepMouseSpeed) s.MouseSpeed = 1.0f;
    s.GamePadPresent = {false, false};
    s.GamePadCount = 0;
    s.GamePadButtonCount = {};
    for (int slot = 0; slot < platform::Input::PadSlots; ++slot) {
      if (!input->PadAttached(slot)) continue;
      s.GamePadPresent[static_cast<size_t>(slot)] = true;
      // Button counts are numbered from 1 but presence flags from 0: slot 0 fills
      // GamePadButtonCount[1].
      s.GamePadButtonCount[static_cast<size_t>(slot) + 1] = input->PadButtonCount(slot);
      ++s.GamePadCount;
    }
    s.InputDevices = std::move(input);
    return {};
  } catch (const std::exception& e) {
    WriteErrorBlock("init_di", {}, e);
    return Trapped(e);
  }
}

}  // namespace

Trapped init_di() { return CreateInputDevices(false); }

Trapped RestoreInputDevices() { return CreateInputDevices(true); }

void ReleaseDirectInput() {
  auto& s = State();
  s.InputDevices.reset();
  s.GamePadPresent = {false, false};
  // Nothing is held on devices that are gone; a wait for a release must not wait forever.
  s.KeyboardState.fill(0);
  s.MouseButtons = 0;
}

void ReadKeyboardState() {
  auto& s = State();
  if (!s.InputDevices) return;
  platform::PumpEvents();
  // A pumped window event may have ended the devices.
  if (s.InputDevices) s.KeyboardState = s.InputDevices->ReadKeyboard();
}

bool KeyDown(uint8_t code) { return (State().KeyboardState[code] & 0x80) != 0; }

void ReadInputDevices() {
  auto& s = State();
  ReadKeyboardState();
  // Tested after the keyboard read, because the events pumped there can end the devices.
  if (s.InputDevices) {
    const platform::MouseReading m = s.InputDevices->ReadMouse();
    s.MouseDeltaX = m.X;
    s.MouseDeltaY = m.Y;
    s.MouseDeltaZ = m.Z;
    // The first button adds 1 and the second 2, so both held give 3.
    s.MouseButtons = ((m.Buttons[0] & 0x80) ? 1 : 0) + ((m.Buttons[1] & 0x80) ? 2 : 0);
  } else {
    // Without a mouse nothing moves: last frame's movement is not applied again.
    s.MouseDeltaX = s.MouseDeltaY = s.MouseDeltaZ = 0;
  }
  // A movement of 10 at speed 1.5 shifts the position by 15 before the clamping below.
  s.MouseX = static_cast<float>(s.MouseX + static_cast<double>(s.MouseDeltaX) * s.MouseSpeed);
  s.MouseY = static_cast<float>(s.MouseY + static_cast<double>(s.MouseDeltaY) * s.MouseSpeed);
  if (s.MouseX < s.MouseMinX) s.MouseX = s.MouseMinX;
  if (s.MouseX > s.MouseMaxX) s.MouseX = s.MouseMaxX;
  if (s.MouseY < s.MouseMinY) s.MouseY = s.MouseMinY;
  if (s.MouseY > s.MouseMaxY) s.MouseY = s.MouseMaxY;
}

}  // namespace kwz
