// The play state's input: keys, mouse and game pad; the Mossling's walk and animation;
// pause; the Exit and Restart buttons.
#include <algorithm>

#include "Clock.h"
#include "Error.h"
#include "Game.h"
#include "GameMouse.h"
#include "GamePad.h"
#include "Key.h"
#include "KeyCodes.h"
#include "KwazelEngine.h"
#include "Mouse.h"
#include "Music.h"
#include "Numbers.h"
#include "Button.h"
#include "PlayState.h"
#include "Scores.h"
#include "SpriteList.h"

namespace vantorel {

namespace {

// The Mossling's x over column 0 and over column 18.
constexpr float MosslingLeft = 140;
constexpr float MosslingRight = 572;

}  // namespace

void cPlayState::HandleKeys() {
  auto key = game_.Engine->Key();
  if (!game_.Paused) {
    if (key->PressedOnce(keys::Escape)) game_.Running = false;
    if (!IsBusy() && key->Pressed(keys::Right)) StartMosslingMove(1);
    if (!IsBusy() && key->Pressed(keys::Left)) StartMosslingMove(-1);
    if (!IsBusy() && key->Pressed(keys::Space)) FireOrb();
    if (!IsBusy() && key->Pressed(keys::F7)) ChangeVolume(-1);
    if (!IsBusy() && key->Pressed(keys::F8)) ChangeVolume(1);
  }
  if (key->PressedOnce(keys::P) && !game_.Inactive && !IsBusy()) TogglePause();
  if (m_GameOver) {
    if (key->PressedOnce(keys::Right)) m_InitialIndex = std::min(m_InitialIndex + 1, 3);
    if (key->PressedOnce(keys::Left)) m_InitialIndex = std::max(m_InitialIndex - 1, 1);
    if (key->PressedOnce(keys::Up)) m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, 1);
    if (key->PressedOnce(keys::Down)) m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, -1);
    // After the last level the game ends here: Return goes back to the title.
    if (m_GameFinished && !m_Left && key->PressedOnce(keys::Return)) LeaveFor(TitleStateCode);
  }
}

void cPlayState::ChangeVolume(int32_t change) {
  // The music's volume is defined for 0..100.
  game_.MusicVolume = std::clamp(game_.MusicVolume + change, 0, 100);
}

void cPlayState::TogglePause() {
  if (game_.Paused) {
    ResumeGame();
    game_.Paused = false;
  } else {
    PauseGame();
    game_.Paused = true;
  }
}

void cPlayState::HandleButtons() {
  if (game_.Paused) return;
  cMouse& cursor = *game_.GameMouse;
  auto mouse = game_.Engine->Mouse();
  if (!game_.Windowed) {
    if (mouse->Button1Pressed()) cursor.Button_Down(1); else cursor.Button_Up(1);
    if (mouse->Button2Pressed()) cursor.Button_Down(2); else cursor.Button_Up(2);
  }
  if (mouse->Button1Pressed() && !IsBusy()) FireOrb();
  const float x = cursor.CursorX();
  const float y = cursor.CursorY();
  m_ExitButton->CheckMouseMove(x, y);
  m_RestartButton->CheckMouseMove(x, y);
  m_ExitButton->CheckMouseDown(1, x, y);
  m_RestartButton->CheckMouseDown(1, x, y);
  m_ExitButton->CheckMouseUp(1, x, y);
  // A click on Exit has already left the state; its Restart button must not act too.
  if (m_Left) return;
  m_RestartButton->CheckMouseUp(1, x, y);
}

void cPlayState::HandleMouse() {
  auto pad = game_.Engine->GamePad();
  pad->Poll();
  if (!game_.Paused) {
    if (!IsBusy() && pad->X(1) >= 1) StartMosslingMove(1);
    if (!IsBusy() && pad->X(1) < 0) StartMosslingMove(-1);
    if (!IsBusy() && pad->ButtonPressed(1, 0)) FireOrb();
  }
  const bool pauseButton = pad->ButtonPressedOnce(1, 4) || pad->ButtonPressedOnce(1, 6);
  if (pauseButton && !game_.Inactive && !IsBusy()) TogglePause();
  if (m_GameOver) {
    const auto spaced = [&] { return kwz::TickDiff(kwz::TickCount(), m_PadEditTick) > 200; };
    const auto edited = [&] { m_PadEditTick = kwz::TickCount(); };
    if (spaced() && pad->X(1) >= 1) {
      m_InitialIndex = std::min(m_InitialIndex + 1, 3);
      edited();
    }
    if (spaced() && pad->X(1) < 0) {
      m_InitialIndex = std::max(m_InitialIndex - 1, 1);
      edited();
    }
    if (spaced() && pad->Y(1) < 0) {
      m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, 1);
      edited();
    }
    if (spaced() && pad->Y(1) >= 1) {
      m_Scores->AddInitialLetter(m_Scores->CurrentPosition(), m_InitialIndex, -1);
      edited();
    }
  }
}

void cPlayState::StartMosslingMove(int32_t direction) {
  if (m_Moving) return;
  m_Moving = true;
  m_MoveDistance = 0;
  m_MoveDirection = static_cast<int16_t>(direction);
  m_MoveTick = kwz::TickCount();
}

void cPlayState::MoveMossling() {
  if (!m_Moving) return;
  auto mossling = Mossling();
  if (kwz::TickDiff(kwz::TickCount(), m_MoveTick) > 10) {
    mossling->AddToPos(static_cast<float>(m_MoveDirection * 4), 0, false);
    m_MoveDistance += 4;
    m_MoveTick = kwz::TickCount();
  }
  if (kwz::CLng(mossling->X()) > MosslingRight) mossling->X(MosslingRight);
  if (kwz::CLng(mossling->X()) < MosslingLeft) mossling->X(MosslingLeft);
  if (m_MoveDistance >= 24) {
    m_Moving = false;
    m_MoveDistance = 0;
    m_Column = std::clamp(m_Column + m_MoveDirection, 0, 18);
    m_MoveDirection = 0;
  }
}

void cPlayState::AnimateMossling() {
  if (kwz::TickDiff(kwz::TickCount(), m_AnimTick) > 200) {
    m_AnimFrame = m_AnimFrame >= 3 ? 0 : m_AnimFrame + 1;
    m_AnimTick = kwz::TickCount();
  }
  static constexpr int32_t frameX[4] = {0, 65, 0, 130};
  auto mossling = Mossling();
  mossling->SourceX(frameX[m_AnimFrame]);
  mossling->SourceY(m_Firing ? 97 : 0);
}

bool cPlayState::IsMosslingAligned() {
  const int32_t x = kwz::CLng(Mossling()->X() + 4);
  return x % 24 == 0;
}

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
  game_.Engine->Music()->Play(true, m_MusicPosition);
  PlaySound("pause.wav");
}

void cPlayState::LeaveFor(int32_t code) {
  m_Left = true;
  Destroy();
  game_.ChangeState(code);
}

void cPlayState::m_ExitButton_ButtonClick() {
  PlaySound("buttonclick.wav");
  LeaveFor(TitleStateCode);
}

void cPlayState::m_RestartButton_ButtonClick() {
  PlaySound("buttonclick.wav");
  LeaveFor(PlayStateCode);
}

}  // namespace vantorel
