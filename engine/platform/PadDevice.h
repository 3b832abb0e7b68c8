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
 public:
  // Opens the joystick at an SDL device index; null when it cannot be opened.
  static std::unique_ptr<PadDevice> Open(int deviceIndex);
  ~PadDevice();
  PadDevice(const PadDevice&) = delete;
  PadDevice& operator=(const PadDevice&) = delete;

  SDL_JoystickID Id() const { return id_; }
  bool Attached() const;
  int32_t ButtonCount() const;
  void Read(PadReading& reading) const;

 private:
  PadDevice(SDL_Joystick* joystick, SDL_GameController* controller);
  SDL_Joystick* joystick_;           // owned unless the controller holds it
  SDL_GameController* controller_;   // owned when the pad is a game controller
  SDL_JoystickID id_;
};

}  // namespace kwz::platform
