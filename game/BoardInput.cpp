// The board's input shared by the play state and the tutorial: the mouse and its buttons,
// the Mossling's walk and animation, the Exit and Restart buttons.
#include <algorithm>

#include <kwz210/Clock.h>
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/KwazelEngine.h>
#include <kwz210/Mouse.h>
#include <kwz210/Numbers.h>
#include "Button.h"
#include "BoardState.h"
#include "SpriteList.h"

namespace vantorel {

namespace {

// The Mossling's x over column 0 and over column 18.
constexpr float MosslingLeft = 140;
// 18 steps of 24 pixels: 140 + 18 * 24 = 572.
constexpr float MosslingRight = 572;

}  // namespace

void cBoardState::HandleButtons() {
  if (ButtonsStopWhenPaused() && game_.Paused) return;
  cMouse& cursor = *game_.GameMouse;
  auto mouse = game_.Engine->Mouse();
  if (!game_.Windowed) {
    if (mouse->Button1Pressed()) cursor.Button_Down(1); else cursor.Button_Up(1);
    if (mouse->Button2Pressed()) cursor.Button_Down(2); else cursor.Button_Up(2);
  }
  // Runs on each frame that reports the button pressed; FireOrb itself refuses while m_Firing is
  // set, until StepMossling clears it after 201 ticks.
  if (mouse->Button1Pressed() && !IsBusy() && PlayerMayAct()) FireOrb();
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

void cBoardState::StartMosslingMove(int32_t direction) {
  // A move under way can't be redirected, so each one counts for a whole column.
  if (m_Moving) return;
  m_Moving = true;
  m_MoveDistance = 0;
  m_MoveDirection = static_cast<int16_t>(direction);
  m_MoveTick = kwz::TickCount();
}

void cBoardState::MoveMossling() {
  if (!m_Moving) return;
  auto mossling = Mossling();
  if (kwz::TickDiff(kwz::TickCount(), m_MoveTick) > 10) {
    mossling->AddToPos(static_cast<float>(m_MoveDirection * 4), 0, false);
    m_MoveDistance += 4;
    m_MoveTick = kwz::TickCount();
  }
  // At the edge the position is held but the distance still counts, so a move against it ends
  // after its 24 pixels with the column clamped to 0 or 18.
  if (kwz::CLng(mossling->X()) > MosslingRight) mossling->X(MosslingRight);
  if (kwz::CLng(mossling->X()) < MosslingLeft) mossling->X(MosslingLeft);
  if (m_MoveDistance >= 24) {
    m_Moving = false;
    m_MoveDistance = 0;
    m_Column = std::clamp(m_Column + m_MoveDirection, 0, 18);
    m_MoveDirection = 0;
  }
}

void cBoardState::AnimateMossling() {
  if (kwz::TickDiff(kwz::TickCount(), m_AnimTick) > 200) {
    m_AnimFrame = m_AnimFrame >= 3 ? 0 : m_AnimFrame + 1;
    m_AnimTick = kwz::TickCount();
  }
  static constexpr int32_t frameX[4] = {0, 65, 0, 130};
  auto mossling = Mossling();
  mossling->SourceX(frameX[m_AnimFrame]);
  mossling->SourceY(m_Firing ? 97 : 0);
}

bool cBoardState::IsMosslingAligned() {
  // Column 0 at x 140 gives 144 = 6 * 24. One step of 4 later the remainder is 4, so shots wait
  // until the move ends, where m_Column matches the position.
  const int32_t x = kwz::CLng(Mossling()->X() + 4);
  return x % 24 == 0;
}

void cBoardState::StepMossling() {
  if (!IsBusy()) MoveMossling();
  AnimateMossling();
  if (m_Firing && kwz::TickDiff(kwz::TickCount(), m_FireTick) >= 201) m_Firing = false;
}

void cBoardState::LeaveFor(int32_t code) {
  // m_Left is set first so that the input steps still to run stop. Destroy comes before the
  // switch: ChangeState builds the new state at once, and clearing the shared sprite list
  // afterwards would empty the new state's.
  m_Left = true;
  Destroy();
  game_.ChangeState(code);
}

void cBoardState::m_ExitButton_ButtonClick() {
  PlaySound("buttonclick.wav");
  LeaveFor(TitleStateCode);
}

// Starts the play state, even when pressed in the tutorial.
void cBoardState::m_RestartButton_ButtonClick() {
  PlaySound("buttonclick.wav");
  LeaveFor(PlayStateCode);
}

}  // namespace vantorel
