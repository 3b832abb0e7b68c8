#pragma once
// cBaseState: what the frame loop knows of a game state. Each frame the loop calls
// HandleInput, ProcessState and DrawState on the current state.
//
// A state ends itself, inside one of its own operations: it plays the click sound when a
// button caused the switch, calls its own Destroy, then Game::ChangeState with the next
// state's code, and returns. The new state is built at once (its constructor calls its
// own InitializeGraphics and must not use Game::CurrentState); the rest of the frame's
// calls reach it. The old state object stays alive until its running operation has
// returned, so it may go on using its own members after ChangeState.
#include <cstdint>
#include <memory>

namespace vantorel {

class cBaseState {
 public:
  virtual ~cBaseState() = default;

  // Builds the state's textures, sprites, buttons and music.
  virtual void InitializeGraphics() = 0;
  // Reads keyboard, mouse and game pad for this frame.
  virtual void HandleInput() = 0;
  // Draws the frame.
  virtual void DrawState() = 0;
  // Advances the state's timers, movement and rules.
  virtual void ProcessState() = 0;
  // Releases what the state put into the shared SpriteList and saves what must be saved.
  // Called by the state itself before a switch, or by ShutDown for the state that is
  // current when the program ends.
  virtual void Destroy() = 0;
};

// The codes of Game::ChangeState.
enum StateCode : int32_t {
  TitleStateCode = 0,
  PlayStateCode = 1,
  TutorialStateCode = 2,
};

class Game;

// The game's own states by code; empty for any other code.
std::unique_ptr<cBaseState> MakeGameState(Game& game, int32_t Code);

}  // namespace vantorel
