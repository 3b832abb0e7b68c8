/*
 * Plays the tutorial on the common board, with a cTutorialScript deciding when the board may move
 * and which orb comes next. Key and pad input move the Mossling, fire, or confirm the page that is
 * up. Each shot passes through AfterShot to the script, whose verdict may take the shot away and
 * sets the next waiting orb. Once the level is complete, a message fades in and the play state
 * takes over.
 */
#include "TutorialState.h"

#include <algorithm>

#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/GamePad.h>
#include <kwz210/Key.h>
#include <kwz210/KwazelEngine.h>
#include "LevelFile.h"
#include "MessagePanel.h"
#include <kwz210/Numbers.h>
#include "Scores.h"

namespace vantorel {

cTutorialState::cTutorialState(Game& game) : cBoardState(game) { InitializeGraphics(); }

cTutorialState::~cTutorialState() = default;

void cTutorialState::InitializeGraphics() {
  // A lesson's score is shown but never saved.
  BuildBoard(false);
  m_TutorialLevel = 1;
  CreateLevel();
  m_LevelStarting = false;
  m_LevelStartTick = kwz::TickCount();
  m_Script.Start();
}

void cTutorialState::CreateLevel() {
  const LevelRead read =
      ReadLevelFile(game_.FilePath("game/levels/tutorial.dat"), LevelHeader::WithoutClouds);
  if (read.Failure != 0) {
    ReportLevelFailure(m_TutorialLevel, read.Failure);
    // Leaves before either waiting orb is made here, and DrawState tests both pointers before it
    // renders them.
    return;
  }
  FillBoard(read.Level, false);
  // The first two waiting orbs are the script's: blue to fire first, red next.
  m_NextOrb = MakeOrb();
  m_NextOrb->Create_Orb(-1, -1, FiredKey(m_FiredCount), RedOrb, 1, 1000);
  // Counted on after use, so that the next key made from the count differs from this one.
  m_FiredCount += 1;
  LoadWaitingOrb(BlueOrb);
}

void cTutorialState::Destroy() {
  ClearBoard();
  m_Scores->Withdraw();
}

void cTutorialState::HandleKeys() {
  auto key = game_.Engine->Key();
  // While a page is up the board takes no input, and Escape does not end the game either; only
  // Return is still read.
  if (!m_Script.TextShown()) {
    if (key->PressedOnce(kwz::keys::Escape)) game_.Running = false;
    if (!IsBusy() && key->Pressed(kwz::keys::Right)) StartMosslingMove(1);
    if (!IsBusy() && key->Pressed(kwz::keys::Left)) StartMosslingMove(-1);
    if (!IsBusy() && key->Pressed(kwz::keys::Space)) FireOrb();
  }
  if (key->PressedOnce(kwz::keys::Return)) Confirm();
}

void cTutorialState::HandleMouse() {
  auto pad = game_.Engine->GamePad();
  // This handler reads game pad 1 rather than a mouse. The poll comes first so that the reads
  // below see the present state.
  pad->Poll();
  if (!m_Script.TextShown()) {
    if (!IsBusy() && pad->X(kwz::pad::Pad1) >= 1) StartMosslingMove(1);
    if (!IsBusy() && pad->X(kwz::pad::Pad1) < 0) StartMosslingMove(-1);
    if (!IsBusy() && pad->ButtonPressed(kwz::pad::Pad1, kwz::pad::Button1)) FireOrb();
  }
  if (pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button2)) Confirm();
}

void cTutorialState::Confirm() { m_Script.Confirm(IsBusy()); }

// The script's hold on firing enters here: while CanFire is False, even an aligned Mossling is
// reported as not aligned.
bool cTutorialState::IsMosslingAligned() { return cBoardState::IsMosslingAligned() && m_Script.CanFire(); }

void cTutorialState::AfterShot(const OrbRef& shot) {
  const TutorialShot verdict = m_Script.ShotFired(m_Column);
  // From step 12 on, or with no task open, the shot flies on and the waiting orbs are left as they
  // are.
  if (!verdict.Judged) return;
  // A miss takes back the shot that missed, whatever else is moving.
  if (!verdict.Hit && m_MovingOrbs.Holds(shot.get())) m_MovingOrbs.Remove(shot->Key());
  LoadWaitingOrb(verdict.OrbType);
}

void cTutorialState::ProcessState() {
  if (m_Left) return;
  // The lesson goes on while the program is inactive.
  TrackCursor();
  ScrollBoard();
  StepMossling();
  UpdateWaitingOrbs();
  // Comes before the test below, so that a reading page raised in this frame already holds the
  // board still.
  m_Script.AdvanceOnClick();
  if (m_Script.TextShown() || IsBusy()) return;
  StepBoard();
}

void cTutorialState::DrawState() {
  if (m_Left) return;
  DrawSpritesAndOrbs();
  DrawItemNotice();
  if (game_.Paused) m_Message->DrawPause(300, 178, 255);
  if (m_LevelComplete) {
    ShowTutorialComplete();
    // The play state has taken over: its frame is drawn by it.
    if (m_Left) return;
  }
  if (m_GameOver) ShowGameOver();
  DrawPanelTexts("Tutorial");
  if (m_CurrentOrb) m_CurrentOrb->Render();
  if (m_NextOrb) m_NextOrb->Render();
  // Drawn after the board and the waiting orbs so that the page covers them, but before the
  // cursor, which stays on top.
  DrawTutorialText();
  DrawButtonsAndCursor();
}

void cTutorialState::ShowTutorialComplete() {
  const int32_t sinceStep = kwz::TickDiff(kwz::TickCount(), m_CompleteTick);
  // Each step of the fade needs more than 10 ms and restarts the clock, so a rise from 0 to 255
  // takes at least 255 times 11 ms, about 2.8 seconds. The 1001 ms wait then counts from the step
  // that reached 255.
  if (sinceStep > 10 && m_CompleteAlpha < 255) {
    m_CompleteAlpha = static_cast<int16_t>(std::min(m_CompleteAlpha + 1, 255));
    m_CompleteTick = kwz::TickCount();
  } else if (sinceStep >= 1001 && m_CompleteAlpha == 255) {
    LeaveFor(PlayStateCode);
    return;
  }
  m_Message->DrawLevel(280, 150, m_CompleteAlpha);
  m_Message->DrawComplete(280, 230, m_CompleteAlpha);
}

void cTutorialState::DrawTutorialText() {
  // Height and text are taken from the same step, so each box has the size set for its page.
  if (!m_Script.TextShown() || m_Script.Finished()) return;
  const int32_t step = m_Script.Step();
  m_Message->DrawMessageBox(cTutorialScript::PageText(step), 175, 200, 450, cTutorialScript::BoxHeight(step), 8, true,
                            true);
}

}  // namespace vantorel
