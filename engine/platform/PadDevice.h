#pragma once
// Inside the platform layer only: one opened game pad, read into the joystick record.
// A pad that SDL knows as a game controller is read through its standard layout (the
// left stick on X and Y, the right one on Rx and Ry, the triggers on Z and Rz, the
// direction pad as the first hat, the face buttons first); any other joystick by its raw
// axes, hats and buttons in their own order.
#include <SDL.h>

#include <memory>

#include "platform/Input.h"

namespace kwz::platform {

class PadDevice {
  struct Key {};  // Open alone makes pads

 public:
  struct JoystickCloser {
    void operator()(SDL_Joystick* joystick) const;
  };
  struct ControllerCloser {
    void operator()(SDL_GameController* controller) const;
  };
  using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickCloser>;
  using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

  // Opens the joystick at an SDL device index; null when it cannot be opened.
  static std::unique_ptr<PadDevice> Open(int deviceIndex);
  PadDevice(Key, ControllerPtr controller);
  PadDevice(Key, JoystickPtr joystick);
  PadDevice(const PadDevice&) = delete;
  PadDevice& operator=(const PadDevice&) = delete;

  SDL_JoystickID Id() const { return id_; }
  bool Attached() const;
  int32_t ButtonCount() const;
  void Read(PadReading& reading) const;

 private:
  ControllerPtr controller_;  // when the pad is a game controller; it owns its joystick
  JoystickPtr ownJoystick_;   // a plain joystick
  SDL_Joystick* joystick_;    // the one read: the controller's or the plain one
  SDL_JoystickID id_;
};

}  // namespace kwz::platform
