#pragma once
// The choice of the next waiting orb's type: a fireball 10 times in 110, otherwise one of
// the colours that lie on the board, each as likely as the others.
#include <array>
#include <cstdint>
#include <functional>

namespace vantorel {

// A whole number from Low to High of the engine's random sequence.
using NumberDraw = std::function<int32_t(int32_t Low, int32_t High)>;

// colourOnBoard[t] tells whether colour t (1..5) lies on the board. With no colour on the
// board the choice is any colour, drawn at once: a shot always gets an orb.
int32_t ChooseOrbType(const NumberDraw& draw, const std::array<bool, 6>& colourOnBoard);

}  // namespace vantorel
