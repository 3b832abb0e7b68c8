#include "NextOrb.h"

#include <vector>

#include "Orb.h"

namespace vantorel {

int32_t ChooseOrbType(const NumberDraw& draw, const std::array<bool, 6>& colourOnBoard) {
  if (draw(1, 110) > 100) return FireballOrb;
  std::vector<int32_t> colours;
  for (int32_t t = RedOrb; t <= YellowOrb; ++t) {
    if (colourOnBoard[static_cast<size_t>(t)]) colours.push_back(t);
  }
  if (colours.empty()) return draw(RedOrb, YellowOrb);
  // One draw over the colours present gives each the same chance as drawing all five
  // until one lies on the board, without the repeated draws.
  const int32_t pick = draw(1, static_cast<int32_t>(colours.size()));
  return colours[static_cast<size_t>(pick - 1)];
}

}  // namespace vantorel
