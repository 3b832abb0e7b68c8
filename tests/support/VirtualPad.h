#pragma once
// A game pad on SDL's virtual joysticks, plugged in for a test and unplugged again at
// the end unless the test did it itself. The joystick subsystem must be running.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

namespace kwz::test {

class VirtualPad {
 public:
  VirtualPad(SDL_JoystickType type, int axes, int buttons, int hats) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    handle_ = SDL_JoystickOpen(index);
    EXPECT_NE(handle_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() {
    Unplug();
    if (handle_) SDL_JoystickClose(handle_);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Axis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(handle_, axis, value); }
  void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }
  void Hat(int hat, uint8_t value) { SDL_JoystickSetVirtualHat(handle_, hat, value); }
  void Unplug() {
    if (!plugged_) return;
    plugged_ = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_JoystickID id_ = -1;
  SDL_Joystick* handle_ = nullptr;
  bool plugged_ = true;
};

}  // namespace kwz::test
