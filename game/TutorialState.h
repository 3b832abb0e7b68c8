#pragma once
// cTutorialState: the scripted tutorial level, a sibling of the play state on the same
// board. It plays the fixed tutorial level with the play state's rules, less what a
// lesson does without (level-start message, clouds, chain bonus, pause, music, score
// file, initials), and lays the tutorial script over it: while a page is up play stands
// still, and shots, burnt orbs and bonus items move the script on. Winning it starts the
// play state.
#include <cstdint>

#include "BoardState.h"
#include "TutorialScript.h"

namespace vantorel {

class Game;

class cTutorialState final : public cBoardState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cTutorialState(Game& game);
  ~cTutorialState() override;

  void InitializeGraphics() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

  // A look inside for tests.
  const cTutorialScript& Script() const { return m_Script; }

 private:
  // ---- hooks of the board ----
  void HandleKeys() override;
  void HandleMouse() override;
  bool PlayerMayAct() const override { return !m_Script.TextShown(); }
  bool ButtonsStopWhenPaused() const override { return false; }
  bool IsMosslingAligned() override;
  void AfterShot(const OrbRef& shot) override;
  void BurntOut() override { m_Script.CheckFirstStep(); }
  void BonusItemGone() override { m_Script.CheckBonusSteps(); }

  void CreateLevel();
  void Confirm();
  void ShowTutorialComplete();
  void DrawTutorialText();

  // The number the level file's error texts show.
  int32_t m_TutorialLevel = 1;
  cTutorialScript m_Script;
};

}  // namespace vantorel
