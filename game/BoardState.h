#pragma once
// cBoardState: what the play state and the tutorial share: the board of orbs rising under
// the Mossling, the shots it fires, falls, landings and matches, the bonus items of white
// orbs, the waiting orbs, the panel and the Exit and Restart buttons. Each state builds
// its own frame from these pieces and fills in the hooks where its rules differ.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseState.h"
#include <kwz210/Bob.h>
#include <kwz210/Object.h>
#include "OrbList.h"

namespace vantorel {

class Game;
class cMessage;
class cScores;
class cButton;
struct LevelData;

class cBoardState : public cBaseState {
 public:
  ~cBoardState() override;

  // Keys, the mouse and its buttons, then the game pad; nothing more once the state has
  // handed over to another.
  void HandleInput() override;

  // A look inside for tests and the benchmark.
  const OrbList& Board() const { return m_Board; }
  const OrbList& MovingOrbs() const { return m_MovingOrbs; }
  cScores& Scores() { return *m_Scores; }
  cOrb* CurrentOrb() const { return m_CurrentOrb.get(); }
  cOrb* NextOrb() const { return m_NextOrb.get(); }
  int32_t Column() const { return m_Column; }
  bool GameOver() const { return m_GameOver; }
  bool LevelComplete() const { return m_LevelComplete; }
  bool LevelStarting() const { return m_LevelStarting; }
  int32_t RiseInterval() const { return m_RiseInterval; }
  int32_t BottomY() const { return m_BottomY; }
  int32_t BonusItemCount() const { return static_cast<int32_t>(m_BonusItems.size()); }
  const std::string& NoticeText() const { return m_NoticeText; }
  bool IsBusy() const { return m_GameOver || m_LevelComplete || m_LevelStarting; }
  bool Firing() const { return m_Firing; }
  // The next-orb choice (for tests of its spread).
  int32_t ChooseNextOrbType();
  // Replaces the orb that the next shot fires by a new waiting orb of type, as a caught
  // fireball does (for scripted play).
  void LoadWaitingOrb(int32_t type);

 protected:
  using OrbRef = OrbList::OrbRef;
  using BonusItem = std::pair<std::string, kwz::Ref<kwz::Bob>>;

  explicit cBoardState(Game& game);

  // ---- hooks: where the play state and the tutorial differ ----
  virtual void HandleKeys() = 0;
  virtual void HandleMouse() = 0;
  // Whether the player may act on the board: the play state stops while paused, the
  // tutorial while a page of its script is up.
  virtual bool PlayerMayAct() const = 0;
  // Whether the mouse and its buttons stop while the game is paused.
  virtual bool ButtonsStopWhenPaused() const { return true; }
  virtual bool IsMosslingAligned();
  // After a shot has been sent on its way and the waiting orbs have moved up.
  virtual void AfterShot(const OrbRef& /*shot*/) {}
  // A falling orb has come to rest at the bottom or on another orb.
  virtual void FallLanded(cOrb& /*orb*/) {}
  // An orb whose burn ended has been taken off the board.
  virtual void BurntOut() {}
  // A bonus item has been caught or has left the top.
  virtual void BonusItemGone() {}
  virtual void LevelLost() {}
  virtual void LevelWon() {}
  // Drawn over the board images, under the orbs (the play state's clouds).
  virtual void DrawAboveBoard() {}
  // The names beside the top five scores.
  virtual void DrawScoreNames() {}

  // ---- building and leaving ----
  // The sprites, buttons, scores, message panels and the board's starting values. Scores
  // of a state that keepsScores are saved to the score file; the others never are.
  void BuildBoard(bool keepsScores);
  // Empties the shared sprite list and the board.
  void ClearBoard();
  void LeaveFor(int32_t code);
  void m_ExitButton_ButtonClick();
  void m_RestartButton_ButtonClick();

  // ---- input and the Mossling ----
  void HandleButtons();
  void StartMosslingMove(int32_t direction);
  void MoveMossling();
  void AnimateMossling();
  // The Mossling's walk and animation and the shot's cool-down.
  void StepMossling();

  // ---- firing, falls, landing, matches ----
  void FireOrb();
  void MoveOrb(const OrbRef& orb);
  void CheckCollision(const OrbRef& orb);
  void CheckForFall(const OrbRef& orb);
  bool OrbExists(int32_t column, int32_t row) const;
  bool FiredOrbExists(const std::string& key) const;
  void LandOnBoard(const OrbRef& orb);
  // Burns the group that orb joins when it is large enough, with its sound and points;
  // returns the group's size when it burnt, else 0.
  int32_t BurnMatches(cOrb& orb);
  void OrbError(const char* procedure, const cOrb& orb);
  void ScrollBoard();
  // The moving orbs, the board's rise and falls, the bonus items and the win: the board's
  // part of a frame while nothing stops play.
  void StepBoard();

  // ---- levels ----
  // Reports a level file that failed to read (and ends the program).
  void ReportLevelFailure(int32_t level, int32_t failure);
  // Fills the board from a level's cells. Without drawsWhiteContents a U leaves its cell
  // empty.
  void FillBoard(const LevelData& level, bool drawsWhiteContents);
  void LoadBoardImage(const std::string& name);
  void CheckLevelLost(const cOrb& orb);
  void CheckLevelWon();
  void ShowGameOver();

  // ---- white orbs, waiting orbs, panel ----
  void ReleaseBonus(cOrb& whiteOrb);
  void ProcessBonusItems(const BonusItem& item);
  void RemoveBonusItem(const std::string& key);
  void DrawItemNotice();
  bool ColourOnBoard(int32_t type) const;
  void UpdateWaitingOrbs();
  // The cursor's place against the window (the first step of every frame).
  void TrackCursor();
  // The sprites in order, then the board's orbs and the bonus items.
  void DrawSpritesAndOrbs();
  void DrawPanelTexts(const std::string& levelValue);
  void DrawButtonsAndCursor();

  void PlaySound(const char* name);
  OrbRef MakeOrb();
  kwz::Ref<kwz::Bob> Mossling() const;

  Game& game_;
  std::string m_FontName;
  std::unique_ptr<cScores> m_Scores;
  std::unique_ptr<cMessage> m_Message;
  OrbList m_Board;
  OrbList m_MovingOrbs;
  std::vector<std::string> m_Matches;  // the keys of the last match search, in the order found
  std::vector<BonusItem> m_BonusItems;
  OrbRef m_CurrentOrb;
  OrbRef m_NextOrb;
  bool m_GameOver = false;
  uint32_t m_GameOverTick = 0;
  int16_t m_GameOverAlpha = 0;
  bool m_LevelComplete = false;
  uint32_t m_CompleteTick = 0;
  int16_t m_CompleteAlpha = 0;
  bool m_LevelStarting = true;
  uint32_t m_LevelStartTick = 0;
  uint32_t m_MoveTick = 0;
  bool m_Moving = false;
  float m_MoveDistance = 0;
  int16_t m_MoveDirection = 0;
  int32_t m_Column = 9;
  uint32_t m_AnimTick = 0;
  int32_t m_AnimFrame = 0;
  bool m_Firing = false;
  uint32_t m_FireTick = 0;
  int32_t m_FiredCount = 0;
  int32_t m_RiseInterval = 0;
  int32_t m_BottomY = 450;
  uint32_t m_ScrollTick = 0;
  uint32_t m_NoticeTick = 0;
  uint32_t m_NoticeStart = 0;
  int32_t m_NoticeY = 0;
  int32_t m_NoticeX = 0;
  std::string m_NoticeText;
  uint32_t m_WaitingTick = 0;
  uint32_t m_SlideTick = 0;
  // The state has handed over to another (Exit, Restart, the end of the game).
  bool m_Left = false;
  // The notice has been shown at least once (before that nothing is drawn).
  bool m_NoticeShown = false;
  std::unique_ptr<cButton> m_ExitButton;
  std::unique_ptr<cButton> m_RestartButton;
};

}  // namespace vantorel
