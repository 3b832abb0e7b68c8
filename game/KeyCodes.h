#pragma once
// The keyboard codes the game's states read through the engine's Key.
#include <cstdint>

namespace vantorel::keys {

inline constexpr int32_t Escape = 1;
inline constexpr int32_t P = 25;
inline constexpr int32_t Return = 28;
inline constexpr int32_t Space = 57;
inline constexpr int32_t F7 = 65;
inline constexpr int32_t F8 = 66;
inline constexpr int32_t Up = 200;
inline constexpr int32_t Left = 203;
inline constexpr int32_t Right = 205;
inline constexpr int32_t Down = 208;

}  // namespace vantorel::keys
