#pragma once
// A client's calls written the way C++ is written: literals, enumerators, named keys and
// temporaries for every argument a member only reads.
#include <cstdint>

#include <kwz210/KwazelEngine.h>

namespace literal_calls {

// What the calls left behind, read back through the same members.
struct Outcome {
  bool SceneInfo = false;
  int32_t SleptMs = 0;
  bool EscapeDown = false;
  bool PadButton1Down = true;
  float Limited = 0;
  float BobX = 0;
  int32_t BobWidth = 0;
  bool Drawn = false;
};

// Runs one frame of calls on a started engine; the caller holds Escape down.
Outcome CallWithLiterals(kwz::KwazelEngine& engine);

}  // namespace literal_calls
