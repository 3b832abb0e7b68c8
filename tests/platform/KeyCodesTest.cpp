// The scancode table: every key of a full keyboard has its own key code.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/Input.h"

namespace kwz::test {
namespace {

// Maps a full keyboard's scancodes through KeyCodeFromScancode and records each code's first
// owner, so a missing or shared code fails by key name; the second test pins the inputs that give
// 0.
TEST(KeyCodes, EveryKeyOfAFullKeyboardHasItsOwnCode) {
  std::vector<SDL_Scancode> keys;
  auto range = [&keys](SDL_Scancode first, SDL_Scancode last) {
    for (int s = first; s <= last; ++s) keys.push_back(static_cast<SDL_Scancode>(s));
  };
  range(SDL_SCANCODE_A, SDL_SCANCODE_0);
  range(SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSLASH);
  // Starts past SDL_SCANCODE_NONUSHASH, which sits between backslash and semicolon in SDL's
  // numbering and would clash with backslash in the uniqueness check.
  range(SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_KP_PERIOD);
  range(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RGUI);
  keys.push_back(SDL_SCANCODE_NONUSBACKSLASH);
  keys.push_back(SDL_SCANCODE_APPLICATION);
  // The ranges give 36 + 10 + 49 + 8 keys, and the two single ones make 105.
  ASSERT_EQ(keys.size(), 105u);

  std::map<int, SDL_Scancode> owner;
  for (SDL_Scancode key : keys) {
    const uint8_t code = platform::KeyCodeFromScancode(key);
    EXPECT_NE(code, 0) << SDL_GetScancodeName(key);
    // When the code is taken, emplace keeps the earlier entry, so the iterator names the key it
    // clashes with.
    const auto [it, fresh] = owner.emplace(code, key);
    EXPECT_TRUE(fresh) << SDL_GetScancodeName(key) << " shares code " << int(code) << " with "
                       << SDL_GetScancodeName(it->second);
  }
}

TEST(KeyCodes, UnknownAndOutOfRangeScancodesHaveNone) {
  EXPECT_EQ(platform::KeyCodeFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(platform::KeyCodeFromScancode(-1), 0);
  // One past SDL's last scancode, so an off-by-one bound check would show here.
  EXPECT_EQ(platform::KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(platform::KeyCodeFromScancode(SDL_SCANCODE_F24), 0);
  // The ISO keyboard's key beside Enter sits where the backslash key does.
  EXPECT_EQ(platform::KeyCodeFromScancode(SDL_SCANCODE_NONUSHASH), 43);
}

}  // namespace
}  // namespace kwz::test
