#pragma once
// The 16-bit Boolean of the engine's records: True is stored as -1, False as 0. It reads
// and writes like bool, so code that sets or tests a flag never sees the raw value.
#include <cstdint>

namespace kwz {

class Bool16 {
 public:
  constexpr Bool16() = default;
  constexpr Bool16(bool value) : raw_(value ? int16_t{-1} : int16_t{0}) {}

  constexpr operator bool() const { return raw_ != 0; }
  // The stored 16-bit value: -1 or 0.
  constexpr int16_t Raw() const { return raw_; }

 private:
  int16_t raw_ = 0;
};

static_assert(sizeof(Bool16) == 2);

}  // namespace kwz
