#pragma once
// The input devices as the engine reads them, kept from the window system's events: the
// keyboard as 256 bytes indexed by DirectInput key codes, the mouse as relative motion,
// wheel and button bytes summed between reads, and the first two game pads as joystick
// records with their axes on 0..10000. A pad that is unplugged is simply absent.
#include <array>
#include <cstdint>
#include <memory>

namespace kwz::platform {

// The byte of a key or button that is down.
inline constexpr uint8_t KeyDownByte = 128;

// The mouse movement since the previous read, and the buttons: down when held now or
// pressed since the previous read.
struct MouseReading {
  int32_t X = 0, Y = 0;
  int32_t Z = 0;  // the wheel: 120 per notch, positive away from the user
  std::array<uint8_t, 4> Buttons{};  // left, right, middle, fourth
};

// A pad in the joystick record: six axes and two sliders on 0..10000 (5000 centred,
// triggers 0 when released), four point-of-view hats in hundredths of a degree clockwise
// from up (-1 centred) and 32 button bytes.
struct PadReading {
  int32_t X = 0, Y = 0, Z = 0, Rx = 0, Ry = 0, Rz = 0;
  std::array<int32_t, 2> Sliders{};
  std::array<int32_t, 4> Pov{};
  std::array<uint8_t, 32> Buttons{};
};

class Input {
 public:
  static constexpr int PadSlots = 2;

  // Starts the window system's event and game-pad services and opens the first two pads.
  // Throws std::runtime_error when events cannot be had; missing pad support only means
  // no pads.
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Keyboard bytes: KeyDownByte for a key held now or pressed since the previous read,
  // so that a tap between two reads is seen once. Each read starts a new interval.
  std::array<uint8_t, 256> ReadKeyboard();

  // The motion and wheel summed since the previous read, and the buttons as the keys
  // (held, or pressed since the previous read). Each read starts a new interval.
  MouseReading ReadMouse();

  // Relative mode hides the system cursor and keeps the mouse to the window, for an
  // exclusive full-screen mouse. Where the video driver cannot do it, motion still counts.
  void SetRelativeMouse(bool on);
  bool RelativeMouse() const;

  // Pads by slot 0 or 1. A slot holds the pad opened into it until that pad is unplugged;
  // a pad plugged in later fills a free slot.
  bool PadAttached(int slot) const;
  int32_t PadButtonCount(int slot) const;
  // Polls the pad and reads its state; false (and a zeroed reading) when the slot holds
  // no pad. Throws kwz::Error 9 for a slot outside 0..1.
  bool ReadPad(int slot, PadReading& reading);

  // Injection: the same handling as the events that come from the window system.
  void InjectKey(int32_t sdlScancode, bool down);
  void InjectWheel(int32_t notches);
  void InjectMouseButton(int32_t sdlButton, bool down);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The DirectInput key code of an SDL scancode; 0 for a scancode that has none.
uint8_t KeyCodeFromScancode(int32_t scancode);

// A joystick axis (-32768..32767) on the engine's 0..10000 range.
int32_t AxisToRange(int32_t sdlAxis);

}  // namespace kwz::platform
