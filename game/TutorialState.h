#pragma once
// cTutorialState: the scripted tutorial level, a sibling of the play state.
#include "BaseState.h"

namespace vantorel {

class Game;

class cTutorialState final : public cBaseState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cTutorialState(Game& game);
  ~cTutorialState() override;

  void InitializeGraphics() override;
  void HandleInput() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

 private:
  Game& game_;
};

}  // namespace vantorel
