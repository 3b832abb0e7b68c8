#pragma once
// Puts the core's part of the calling thread's engine state back as a fresh thread finds
// it, releasing whatever it held (device, mixer, input devices, clock). Each layer resets
// its own part the same way; the root's reset runs them all, and test programs call it
// before every test, so that no test sees what an earlier one left.
// Not part of the public interface.
#include <utility>

namespace kwz {

// Swaps a fresh part in, so that the old one is destroyed member by member in reverse, as
// at the end of a thread, and never seen half reset.
template <class Part>
void Renew(Part& part) {
  Part old;
  std::swap(part, old);
}

// Settings, device, timing, input, sound, text, the animation table, the map view, the
// clock and the random sequence.
void ResetCoreState();

}  // namespace kwz
