#include <kwz210/Key.h>

#include <array>
#include <string_view>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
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
    {30, "A"},  {48, "B"},  {46, "C"},  {32, "D"},  {18, "E"},  {33, "F"},  {34, "G"},
    {35, "H"},  {23, "I"},  {36, "J"},  {37, "K"},  {38, "L"},  {50, "M"},  {49, "N"},
    {24, "O"},  {25, "P"},  {16, "Q"},  {19, "R"},  {31, "S"},  {20, "T"},  {22, "U"},
    {47, "V"},  {17, "W"},  {45, "X"},  {21, "Y"},  {44, "Z"},
    {2, "1"},   {3, "2"},   {4, "3"},   {5, "4"},   {6, "5"},   {7, "6"},   {8, "7"},
    {9, "8"},   {10, "9"},  {11, "0"},
    {82, "0"},  {79, "1"},  {80, "2"},  {81, "3"},  {75, "4"},  {76, "5"},  {77, "6"},
    {71, "7"},  {72, "8"},  {73, "9"},
    {1, "ESC"}, {14, "BACK"}, {28, "RETURN"}, {197, "PAUSE"}, {57, " "}, {156, "RETURN"},
    {210, "INSERT"}, {211, "DELETE"},
}};

size_t KeyIndex(int32_t key) {
  if (key < 0 || key > 255) Raise(err::SubscriptOutOfRange, "kwz210.Key");
  return static_cast<size_t>(key);
}

bool IsDown(size_t code) { return State().KeyboardState[code] >= 128; }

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

bool Key::Pressed(int32_t key) { return IsDown(KeyIndex(key)); }

bool Key::Poll(int32_t key) {
  const size_t code = KeyIndex(key);
  ReadKeyboardState();
  return IsDown(code);
}

bool Key::PressedOnce(int32_t key) {
  const size_t code = KeyIndex(key);
  bool& latch = data_->latches[code];
  if (latch) {
    if (!IsDown(code)) latch = false;
    return false;
  }
  if (IsDown(code)) {
    latch = true;
    return true;
  }
  return false;
}

void Key::Clear(int32_t key) {
  const size_t code = KeyIndex(key);
  bool down = false;
  do {
    ReadKeyboardState();
    down = IsDown(code);
    YieldWhileWaiting();
    // Without a keyboard the key can never be seen up: the snapshot is all there is.
  } while (down && State().InputDevices);
  data_->latches[code] = false;
}

void Key::SetOkToFire(int32_t key, float RepeatDelay, const float& RepeatSpeed) {
  const size_t code = KeyIndex(key);
  data_->repeats[code].Set(static_cast<int16_t>(code), RepeatDelay, RepeatSpeed);
}

bool Key::OkToFire(int32_t key) {
  const size_t code = KeyIndex(key);
  return data_->repeats[code].Fire(IsDown(code), State().Delta);
}

std::string Key::Scan() {
  std::string_view result;
  for (const auto& k : kNamedKeys) {
    if (IsDown(k.Code)) result = k.Name;
  }
  return std::string(result);
}

std::string Key::Wait() {
  std::string result;
  // Without a keyboard no key can come: waiting would never end.
  while (result.empty() && State().InputDevices) {
    ReadKeyboardState();
    for (const auto& k : kNamedKeys) {
      if (IsDown(k.Code)) {
        result = k.Name;
        Clear(k.Code);
      }
    }
    YieldWhileWaiting();
  }
  return result;
}

}  // namespace kwz
