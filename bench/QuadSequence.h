#pragma once
// The fixed pseudo-random sequence the draw benchmarks place, turn and tint their quads
// by, so that the loops they compare draw exactly the same frames.
#include <cstdint>

namespace kwz::bench {

class QuadSequence {
 public:
  uint32_t Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_ >> 8;
  }

 private:
  uint32_t seed_ = 12345;
};

}  // namespace kwz::bench
