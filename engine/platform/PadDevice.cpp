/*
 * Turns an SDL pad into fixed-range numbers: axes and triggers on 0..10000, hats as angles,
 * buttons as bytes. Open picks one of two kinds of handle, and the constructors leave joystick_
 * pointing at the joystick behind either, so the id and the attached check need no case of their
 * own. ButtonCount and Read branch on whether controller_ is set. Read fills a fresh record on
 * each call from the state SDL holds and keeps nothing between calls.
 */
#include "platform/PadDevice.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kwz::platform {

namespace {

// The controller's buttons in the order pads of this kind report them as plain
// joysticks: face buttons, shoulders, back and start, the stick clicks, then the rest.
constexpr std::array<SDL_GameControllerButton, 16> kControllerButtons = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,     SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,   SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,   SDL_CONTROLLER_BUTTON_PADDLE4,
};

// Negative because 0 already means up.
constexpr int32_t kPovCentred = -1;

// A hat's direction in hundredths of a degree clockwise from up.
int32_t PovFromHat(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Centred lands here, and so do opposite directions held together, such as up with down, which
    // match no case.
    default: return kPovCentred;
  }
}

// A trigger (0..32767) on 0..10000, released at 0.
int32_t TriggerToRange(int32_t value) {
  const int32_t v = std::clamp(value, 0, 32767);
  // Adding half the divisor rounds to the nearest step: 16384 gives 163856383 / 32767 = 5000, and
  // 32767 gives 10000.
  return (v * 10000 + 16383) / 32767;
}

uint8_t ButtonByte(bool down) { return down ? KeyDownByte : 0; }

}  // namespace

// Shifts the signed axis to 0..65535 before scaling, so the ends map to 0 and 10000 and a stick at
// rest reads 5000: (32768 * 10000 + 32767) / 65535.
int32_t AxisToRange(int32_t sdlAxis) {
  const int64_t v = std::clamp(sdlAxis, -32768, 32767) + 32768;
  return static_cast<int32_t>((v * 10000 + 32767) / 65535);
}

// After SDL has been shut down its devices are gone already.
void PadDevice::JoystickCloser::operator()(SDL_Joystick* joystick) const {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickClose(joystick);
}

// The joystick flag serves here too, as SDL starts the joystick subsystem along with the game
// controller one.
void PadDevice::ControllerCloser::operator()(SDL_GameController* controller) const {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_GameControllerClose(controller);
}

std::unique_ptr<PadDevice> PadDevice::Open(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) {
    if (ControllerPtr controller{SDL_GameControllerOpen(deviceIndex)}) {
      return std::make_unique<PadDevice>(Key{}, std::move(controller));
    }
  }
  // Also reached when a pad SDL lists as a controller fails to open as one.
  if (JoystickPtr joystick{SDL_JoystickOpen(deviceIndex)}) {
    return std::make_unique<PadDevice>(Key{}, std::move(joystick));
  }
  return nullptr;
}

// joystick_ is borrowed from the controller and must not be closed by itself. The initialisers
// rely on the members' declared order: the handle first, then joystick_, then id_.
PadDevice::PadDevice(Key, ControllerPtr controller)
    : controller_(std::move(controller)),
      joystick_(SDL_GameControllerGetJoystick(controller_.get())),
      id_(SDL_JoystickInstanceID(joystick_)) {}

PadDevice::PadDevice(Key, JoystickPtr joystick)
    : ownJoystick_(std::move(joystick)), joystick_(ownJoystick_.get()), id_(SDL_JoystickInstanceID(joystick_)) {}

bool PadDevice::Attached() const { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }

int32_t PadDevice::ButtonCount() const {
  if (controller_) {
    // The direction pad is not in the table, so it is not counted; Read reports it as a hat.
    return static_cast<int32_t>(std::count_if(
        kControllerButtons.begin(), kControllerButtons.end(),
        [this](SDL_GameControllerButton b) { return SDL_GameControllerHasButton(controller_.get(), b); }));
  }
  // SDL returns a negative count on failure, which becomes 0 here.
  return std::clamp(SDL_JoystickNumButtons(joystick_), 0, 32);
}

void PadDevice::Read(PadReading& r) const {
  r = PadReading{};
  // A cleared record would read as every hat held up, so each starts centred, including those the
  // pad lacks.
  r.Pov.fill(kPovCentred);
  if (controller_) {
    auto axis = [this](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller_.get(), a); };
    r.X = AxisToRange(axis(SDL_CONTROLLER_AXIS_LEFTX));
    r.Y = AxisToRange(axis(SDL_CONTROLLER_AXIS_LEFTY));
    r.Rx = AxisToRange(axis(SDL_CONTROLLER_AXIS_RIGHTX));
    r.Ry = AxisToRange(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    r.Z = TriggerToRange(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    r.Rz = TriggerToRange(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    for (size_t i = 0; i < kControllerButtons.size(); ++i) {
      r.Buttons[i] = ButtonByte(SDL_GameControllerGetButton(controller_.get(), kControllerButtons[i]));
    }
    auto held = [this](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller_.get(), b) != 0; };
    // Builds the same bit mask a real hat gives, so one conversion serves both kinds of pad: up
    // and right together make SDL_HAT_RIGHTUP, hence 4500.
    uint8_t hat = SDL_HAT_CENTERED;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    r.Pov[0] = PovFromHat(hat);
    return;
  }
  // A plain joystick: axes in the record's order X, Y, Z, Rx, Ry, Rz, then the sliders.
  std::array<int32_t*, 8> axes = {&r.X, &r.Y, &r.Z, &r.Rx, &r.Ry, &r.Rz, &r.Sliders[0], &r.Sliders[1]};
  // The clamp keeps the loop inside the pointer table: a ninth axis is ignored, and a negative
  // count from a failed call reads none.
  const int axisCount = std::clamp(SDL_JoystickNumAxes(joystick_), 0, static_cast<int>(axes.size()));
  // An axis the stick lacks stays 0.
  for (int i = 0; i < axisCount; ++i) *axes[static_cast<size_t>(i)] = AxisToRange(SDL_JoystickGetAxis(joystick_, i));
  const int hats = std::clamp(SDL_JoystickNumHats(joystick_), 0, static_cast<int>(r.Pov.size()));
  for (int i = 0; i < hats; ++i) r.Pov[static_cast<size_t>(i)] = PovFromHat(SDL_JoystickGetHat(joystick_, i));
  const int buttons = std::clamp(SDL_JoystickNumButtons(joystick_), 0, static_cast<int>(r.Buttons.size()));
  for (int i = 0; i < buttons; ++i) r.Buttons[static_cast<size_t>(i)] = ButtonByte(SDL_JoystickGetButton(joystick_, i));
}

}  // namespace kwz::platform
