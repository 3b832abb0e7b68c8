#include "TutorialState.h"

#include "Game.h"

namespace vantorel {

cTutorialState::cTutorialState(Game& game) : game_(game) { InitializeGraphics(); }

cTutorialState::~cTutorialState() = default;

// Textures, sprites (into game_.SpriteList), buttons and music of the state.
void cTutorialState::InitializeGraphics() {}

// Keyboard, mouse (game_.GameMouse) and game pad for this frame.
void cTutorialState::HandleInput() {}

// The frame's drawing; ends with game_.GameMouse->Render().
void cTutorialState::DrawState() {}

// Timers, movement and rules.
void cTutorialState::ProcessState() {}

// Empties game_.SpriteList of what this state added and saves what must be saved.
void cTutorialState::Destroy() {}

}  // namespace vantorel
