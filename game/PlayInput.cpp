// The play state's own input: keys and game pad with pause, the music's volume and the
// initials entry after the game ends.
#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include "Game.h"
#include <kwz210/GamePad.h>
#include <kwz210/Key.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Music.h>
#include <kwz210/Numbers.h>
#include "PlayState.h"
#include "Scores.h"

namespace vantorel {

// IsBusy is asked afresh for each action, so the effect of one key counts for the next in the same
// pass.
void cPlayState::HandleKeys() {
  auto key = game_.Engine->Key();
  if (!game_.Paused) {
    if (key->PressedOnce(kwz::keys::Escape)) game_.Running = false;
    if (!IsBusy() && key->Pressed(kwz::keys::Right)) StartMosslingMove(1);
    if (!IsBusy() && key->Pressed(kwz::keys::Left)) StartMosslingMove(-1);
    if (!IsBusy() && key->Pressed(kwz::keys::Space)) FireOrb();
    if (!IsBusy() && key->Pressed(kwz::keys::F7)) ChangeVolume(-1);
    if (!IsBusy() && key->Pressed(kwz::keys::F8)) ChangeVolume(1);
  }
  // Stands outside the pause test above, so the same key can also end a pause.
  if (key->PressedOnce(kwz::keys::P) && !game_.Inactive && !IsBusy()) TogglePause();
  if (m_GameOver) {
    // The index stays within 1..3: Right at 3 and Left at 1 change nothing.
    if (key->PressedOnce(kwz::keys::Right)) m_InitialIndex = std::min(m_InitialIndex + 1, 3);
    if (key->PressedOnce(kwz::keys::Left)) m_InitialIndex = std::max(m_InitialIndex - 1, 1);
    if (key->PressedOnce(kwz::keys::Up)) m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, 1);
    if (key->PressedOnce(kwz::keys::Down)) m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, -1);
    // After the last level the game ends here: Return goes back to the title.
    if (m_GameFinished && !m_Left && key->PressedOnce(kwz::keys::Return)) LeaveFor(TitleStateCode);
  }
}

void cPlayState::ChangeVolume(int32_t change) {
  // The music's volume is defined for 0..100.
  game_.MusicVolume = std::clamp(game_.MusicVolume + change, 0, 100);
}

// Paused changes only after the music call returns, so an error raised there leaves the flag as it
// was.
void cPlayState::TogglePause() {
  if (game_.Paused) {
    ResumeGame();
    game_.Paused = false;
  } else {
    PauseGame();
    game_.Paused = true;
  }
}

bool cPlayState::PlayerMayAct() const { return !game_.Paused; }

// Reads the game pad, not the mouse, and follows the same pause and busy rules as HandleKeys.
void cPlayState::HandleMouse() {
  auto pad = game_.Engine->GamePad();
  pad->Poll();
  if (!game_.Paused) {
    if (!IsBusy() && pad->X(kwz::pad::Pad1) >= 1) StartMosslingMove(1);
    if (!IsBusy() && pad->X(kwz::pad::Pad1) < 0) StartMosslingMove(-1);
    if (!IsBusy() && pad->ButtonPressed(kwz::pad::Pad1, kwz::pad::Button1)) FireOrb();
  }
  const bool pauseButton = pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button5) ||
                           pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button7);
  if (pauseButton && !game_.Inactive && !IsBusy()) TogglePause();
  if (m_GameOver) {
    // A held stick reads the same on every pass, so edits are kept more than 200 ms apart. All
    // four directions share the one tick: a diagonal push that changes the index blocks the letter
    // change in that pass.
    const auto spaced = [&] { return kwz::TickDiff(kwz::TickCount(), m_PadEditTick) > 200; };
    const auto edited = [&] { m_PadEditTick = kwz::TickCount(); };
    if (spaced() && pad->X(kwz::pad::Pad1) >= 1) {
      m_InitialIndex = std::min(m_InitialIndex + 1, 3);
      edited();
    }
    if (spaced() && pad->X(kwz::pad::Pad1) < 0) {
      m_InitialIndex = std::max(m_InitialIndex - 1, 1);
      edited();
    }
    // A negative Y steps the letter forward, as the Up key does, and a positive one steps it back.
    if (spaced() && pad->Y(kwz::pad::Pad1) < 0) {
      m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, 1);
      edited();
    }
    if (spaced() && pad->Y(kwz::pad::Pad1) >= 1) {
      m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, -1);
      edited();
    }
  }
}

// The position is read before the music is paused and kept in m_MusicPosition, where ResumeGame
// picks it up.
void cPlayState::PauseGame() {
  PlaySound("pause.wav");
  auto music = game_.Engine->Music();
  // A level whose track is missing has no music to ask: it resumes from the start.
  try {
    m_MusicPosition = music->GetPosition();
  } catch (const kwz::Error&) {
    m_MusicPosition = 0;
  }
  music->Pause();
}

void cPlayState::ResumeGame() {
  // Playback is started anew at the stored position, which is 0 if it could not be read.
  game_.Engine->Music()->Play(true, m_MusicPosition);
  PlaySound("pause.wav");
}

}  // namespace vantorel
