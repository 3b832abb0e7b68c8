#pragma once
// cPlayState: a level of play: the board of orbs, the Mossling, scores and panels.
#include "BaseState.h"

namespace vantorel {

class Game;

class cPlayState final : public cBaseState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cPlayState(Game& game);
  ~cPlayState() override;

  void InitializeGraphics() override;
  void HandleInput() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

 private:
  Game& game_;
};

}  // namespace vantorel
