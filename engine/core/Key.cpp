#include <kwz210/Key.h>

#include <array>
#include <string_view>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/KeyCodes.h>
#include "core/AutoRepeat.h"
#include "core/CoreState.h"
#include "core/InputSetup.h"

namespace kwz {

namespace {

struct NamedKey {
  uint8_t Code;
  std::string_view Name;
};

// Scan and Wait test these in this order; the numeric pad's digits and enter key give
// the same names as the main ones.
constexpr std::array<NamedKey, 54> kNamedKeys = {{
    {keys::A, "A"}, {keys::B, "B"}, {keys::C, "C"}, {keys::D, "D"}, {keys::E, "E"}, {keys::F, "F"},
    {keys::G, "G"}, {keys::H, "H"}, {keys::I, "I"}, {keys::J, "J"}, {keys::K, "K"}, {keys::L, "L"},
    {keys::M, "M"}, {keys::N, "N"}, {keys::O, "O"}, {keys::P, "P"}, {keys::Q, "Q"}, {keys::R, "R"},
    {keys::S, "S"}, {keys::T, "T"}, {keys::U, "U"}, {keys::V, "V"}, {keys::W, "W"}, {keys::X, "X"},
    {keys::Y, "Y"}, {keys::Z, "Z"},
    {keys::Digit1, "1"}, {keys::Digit2, "2"}, {keys::Digit3, "3"}, {keys::Digit4, "4"}, {keys::Digit5, "5"},
    {keys::Digit6, "6"}, {keys::Digit7, "7"}, {keys::Digit8, "8"}, {keys::Digit9, "9"}, {keys::Digit0, "0"},
    {keys::Numpad0, "0"}, {keys::Numpad1, "1"}, {keys::Numpad2, "2"}, {keys::Numpad3, "3"}, {keys::Numpad4, "4"},
    {keys::Numpad5, "5"}, {keys::Numpad6, "6"}, {keys::Numpad7, "7"}, {keys::Numpad8, "8"}, {keys::Numpad9, "9"},
    {keys::Escape, "ESC"}, {keys::Back, "BACK"}, {keys::Return, "RETURN"}, {keys::Pause, "PAUSE"},
    {keys::Space, " "}, {keys::NumpadEnter, "RETURN"}, {keys::Insert, "INSERT"}, {keys::Delete, "DELETE"},
}};

uint8_t KeyIndex(int32_t key) {
  if (key < 0 || key > 255) Raise(err::SubscriptOutOfRange, "kwz210.Key");
  return static_cast<uint8_t>(key);
}

// One pass of a wait for the keyboard: the window keeps its events, and the processor
// is given up for a moment instead of spinning.
void YieldWhileWaiting() {
  DoEvents();
  CurrentClock().Sleep(1);
}

}  // namespace

struct Key::Data {
  std::array<bool, 256> latches{};
  std::array<AutoRepeat, 256> repeats{};
};

Key::Key(ServiceKey) : data_(std::make_unique<Data>()) {}
Key::~Key() = default;

bool Key::Pressed(int32_t key) { return KeyDown(KeyIndex(key)); }

bool Key::Poll(int32_t key) {
  const uint8_t code = KeyIndex(key);
  ReadKeyboardState();
  return KeyDown(code);
}

bool Key::PressedOnce(int32_t key) {
  const uint8_t code = KeyIndex(key);
  bool& latch = data_->latches[code];
  if (latch) {
    if (!KeyDown(code)) latch = false;
    return false;
  }
  if (KeyDown(code)) {
    latch = true;
    return true;
  }
  return false;
}

void Key::Clear(int32_t key) {
  const uint8_t code = KeyIndex(key);
  bool down = false;
  do {
    ReadKeyboardState();
    down = KeyDown(code);
    YieldWhileWaiting();
    // Without a keyboard the key can never be seen up: the snapshot is all there is.
  } while (down && State().InputDevices);
  data_->latches[code] = false;
}

void Key::SetOkToFire(int32_t key, float RepeatDelay, float RepeatSpeed) {
  const uint8_t code = KeyIndex(key);
  data_->repeats[code].Set(static_cast<int16_t>(code), RepeatDelay, RepeatSpeed);
}

bool Key::OkToFire(int32_t key) {
  const uint8_t code = KeyIndex(key);
  return data_->repeats[code].Fire(KeyDown(code), State().Delta);
}

std::string Key::Scan() {
  std::string_view result;
  for (const auto& k : kNamedKeys) {
    if (KeyDown(k.Code)) result = k.Name;
  }
  return std::string(result);
}

std::string Key::Wait() {
  std::string result;
  // Without a keyboard no key can come: waiting would never end.
  while (result.empty() && State().InputDevices) {
    ReadKeyboardState();
    for (const auto& k : kNamedKeys) {
      if (KeyDown(k.Code)) {
        result = k.Name;
        Clear(k.Code);
      }
    }
    YieldWhileWaiting();
  }
  return result;
}

}  // namespace kwz
