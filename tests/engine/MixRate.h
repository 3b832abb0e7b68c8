#pragma once
// The mixer's rate in the engine's sound, music and video tests.
namespace kwz {

inline constexpr int Rate = 22050;

}  // namespace kwz
