#pragma once
// cTitleState: the title menu. The title picture with four menu buttons (new game,
// tutorial, level select, exit), the title music, and a level-select panel from which
// the player starts at any level up to HighestLevel. Keys, the game cursor and game pad
// 1 drive it; leaving for play or the tutorial goes through a one-second fade.
#include <cstdint>
#include <memory>

#include "BaseState.h"

namespace vantorel {

class Game;
class cButton;
class cFade;
class cMessage;

// The menu's actions: the value of MenuSelection and the argument of DoMenuAction.
enum TitleAction : int16_t {
  ActionNewGame = 0,
  ActionTutorial = 1,
  ActionLevelSelect = 2,
  ActionExit = 3,
  ActionBack = 4,
  ActionOK = 5,
};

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

  // What the menu shows, for the frame's owner and the tests.
  int16_t MenuSelection() const { return menuSelection_; }
  bool LevelPanelOpen() const { return levelPanelOpen_; }
  int32_t SelectedLevel() const { return selectedLevel_; }
  bool IsFading() const;

 private:
  void HandleTitleKeys();
  void HandleTitleMouse();
  void HandleTitlePad();
  void UpdateMenuHover();
  void UpdateMenuHighlight();
  void MoveMenuSelection(int16_t step);
  void ChangeSelectedLevel(int16_t step);
  void DoMenuAction(int16_t ID);
  void FadeDone();
  // The shared game-pad gate: True (and the gate closes again) when more than 200 ms
  // have passed since the last pad move.
  bool PadMoveDue();
  // The buttons in the order the mouse checks visit them.
  template <class Fn>
  void ForEachButton(Fn fn);

  Game& game_;
  std::unique_ptr<cButton> m_NewGame, m_Tutorial, m_Exit, m_LevelSelect, m_Back, m_OK;
  std::unique_ptr<cFade> m_Fader;
  std::unique_ptr<cMessage> LevelPanel;
  int16_t menuSelection_ = ActionNewGame;
  uint32_t lastPadMove_ = 0;
  bool levelPanelOpen_ = false;
  int32_t selectedLevel_ = 1;
  // Where the buttons last looked for the cursor, and whether it moved since the frame
  // before or holds the left button: a cursor at rest does not take the selection back
  // from the keys or the pad.
  float lastCursorX_ = -1e9f, lastCursorY_ = -1e9f;
  bool cursorActive_ = false;
};

}  // namespace vantorel
