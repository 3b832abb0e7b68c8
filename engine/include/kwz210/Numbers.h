#pragma once
// The whole-number and colour conversions used throughout the engine and the game.
// Singles are converted exactly as the engine's rules say: the nearest whole number
// with halves to the even neighbour, floor, truncation and whole-number division.
#include <cmath>
#include <cstdint>
#include <string>

#include <kwz210/Error.h>
#include <kwz210/Export.h>

namespace kwz {

// Nearest whole number, halves to the even neighbour: 12.5 gives 12, 13.5 gives 14.
inline double RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double diff = x - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// Nearest Long (halves to even); a value beyond the Long range raises Overflow.
inline int32_t CLng(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) detail::RaiseOverflow("CLng");
  return static_cast<int32_t>(r);
}

// Nearest 16-bit Integer (halves to even); beyond its range raises Overflow.
inline int16_t CInt(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= -32768.0 && r <= 32767.0)) detail::RaiseOverflow("CInt");
  return static_cast<int16_t>(r);
}

// Nearest Byte (halves to even); beyond 0..255 raises Overflow.
inline uint8_t CByte(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= 0.0 && r <= 255.0)) detail::RaiseOverflow("CByte");
  return static_cast<uint8_t>(r);
}

// Floor (Int): -2.5 gives -3.
inline double Int(double x) { return std::floor(x); }

// Floor stored as a Long; beyond the Long range raises Overflow.
inline int32_t IntL(double x) {
  const double r = std::floor(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) detail::RaiseOverflow("Int");
  return static_cast<int32_t>(r);
}

// Truncation toward zero (Fix): -2.5 gives -2.
inline double Fix(double x) { return std::trunc(x); }

// Whole-number division (\): both operands are first taken to the nearest Long, then the
// quotient is truncated toward zero. A zero divisor raises Division by zero.
KWZ_API int32_t IDiv(double a, double b);

// Remainder (Mod) of the operands taken to the nearest Long; the sign follows the dividend.
KWZ_API int32_t Mod(double a, double b);

// Packs alpha, red, green and blue (each taken modulo 256) into one ARGB Long.
inline int32_t ARGB(int32_t a, int32_t r, int32_t g, int32_t b) {
  const uint32_t v = (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
                     (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
  return static_cast<int32_t>(v);
}

inline uint8_t ColorA(int32_t c) { return static_cast<uint8_t>(static_cast<uint32_t>(c) >> 24); }
inline uint8_t ColorR(int32_t c) { return static_cast<uint8_t>(static_cast<uint32_t>(c) >> 16); }
inline uint8_t ColorG(int32_t c) { return static_cast<uint8_t>(static_cast<uint32_t>(c) >> 8); }
inline uint8_t ColorB(int32_t c) { return static_cast<uint8_t>(static_cast<uint32_t>(c)); }

// Millisecond clocks wrap after 49.7 days: compare them by difference, never directly.
inline int32_t TickDiff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }
inline bool TickReached(uint32_t now, uint32_t target) { return TickDiff(now, target) >= 0; }

// A number in its shortest plain decimal form: 320, 320.5, -0.25.
KWZ_API std::string FormatNumber(double value);
// A Single in its shortest form that reads back as the same Single: 0.1f prints as 0.1.
KWZ_API std::string FormatSingle(float value);

}  // namespace kwz
