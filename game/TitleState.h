#pragma once
// cTitleState: the title menu: title picture, menu buttons, level select and the title music.
#include "BaseState.h"

namespace vantorel {

class Game;

class cTitleState final : public cBaseState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cTitleState(Game& game);
  ~cTitleState() override;

  void InitializeGraphics() override;
  void HandleInput() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

 private:
  Game& game_;
};

}  // namespace vantorel
