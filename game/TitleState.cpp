#include "TitleState.h"

#include "Game.h"

namespace vantorel {

cTitleState::cTitleState(Game& game) : game_(game) { InitializeGraphics(); }

cTitleState::~cTitleState() = default;

// Textures, sprites (into game_.SpriteList), buttons and music of the state.
void cTitleState::InitializeGraphics() {}

// Keyboard, mouse (game_.GameMouse) and game pad for this frame.
void cTitleState::HandleInput() {}

// The frame's drawing; ends with game_.GameMouse->Render().
void cTitleState::DrawState() {}

// Timers, movement and rules.
void cTitleState::ProcessState() {}

// Empties game_.SpriteList of what this state added and saves what must be saved.
void cTitleState::Destroy() {}

}  // namespace vantorel
