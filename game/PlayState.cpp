#include "PlayState.h"

#include "Game.h"

namespace vantorel {

cPlayState::cPlayState(Game& game) : game_(game) { InitializeGraphics(); }

cPlayState::~cPlayState() = default;

// Textures, sprites (into game_.SpriteList), buttons and music of the state.
void cPlayState::InitializeGraphics() {}

// Keyboard, mouse (game_.GameMouse) and game pad for this frame.
void cPlayState::HandleInput() {}

// The frame's drawing; ends with game_.GameMouse->Render().
void cPlayState::DrawState() {}

// Timers, movement and rules.
void cPlayState::ProcessState() {}

// Empties game_.SpriteList of what this state added and saves what must be saved.
void cPlayState::Destroy() {}

}  // namespace vantorel
