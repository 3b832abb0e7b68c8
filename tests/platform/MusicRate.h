#pragma once
// The mixer's rate and period in the music tests: CD rate, a device's usual period.
namespace kwz::platform {

inline constexpr int Rate = 44100;
inline constexpr int Period = 1024;

}  // namespace kwz::platform
