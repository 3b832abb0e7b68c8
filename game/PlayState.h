#pragma once
// cPlayState: levels of play. The board of orbs rising under the Mossling, the shots it
// fires, falls and matches, the bonus items of white orbs, the panel with the scores and
// the waiting orbs, and the messages of a level's start, win and loss. One object plays
// one level after another until the player leaves.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseState.h"
#include "Bob.h"
#include "Object.h"
#include "OrbList.h"

namespace vantorel {

class Game;
class cBonus;
class cCloud;
class cMessage;
class cScores;
class cButton;

class cPlayState final : public cBaseState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cPlayState(Game& game);
  ~cPlayState() override;

  void InitializeGraphics() override;
  void HandleInput() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

  // A look inside for tests and the benchmark.
  const OrbList& Board() const { return m_Board; }
  const OrbList& MovingOrbs() const { return m_MovingOrbs; }
  cScores& Scores() { return *m_Scores; }
  cCloud& Clouds() { return *m_Clouds; }
  cOrb* CurrentOrb() const { return m_CurrentOrb.get(); }
  cOrb* NextOrb() const { return m_NextOrb.get(); }
  int32_t Column() const { return m_Column; }
  bool GameOver() const { return m_GameOver; }
  bool LevelComplete() const { return m_LevelComplete; }
  bool LevelStarting() const { return m_LevelStarting; }
  bool GameFinished() const { return m_GameFinished; }
  int32_t CompleteBonus() const { return m_CompleteBonus; }
  int32_t RiseInterval() const { return m_RiseInterval; }
  int32_t BottomY() const { return m_BottomY; }
  bool HasClouds() const { return m_HasClouds; }
  int32_t InitialIndex() const { return m_InitialIndex; }
  int32_t BonusItemCount() const { return static_cast<int32_t>(m_BonusItems.size()); }
  int32_t BonusTextCount() const { return static_cast<int32_t>(m_BonusTexts.size()); }
  const std::string& NoticeText() const { return m_NoticeText; }
  bool IsBusy() const { return m_GameOver || m_LevelComplete || m_LevelStarting; }
  bool Firing() const { return m_Firing; }
  // The next-orb choice (for tests of its spread).
  int32_t ChooseNextOrbType();
  // Replaces the orb that the next shot fires by a new waiting orb of type, as a caught
  // fireball does (for scripted play).
  void LoadWaitingOrb(int32_t type);

 private:
  using OrbRef = OrbList::OrbRef;
  using BonusItem = std::pair<std::string, kwz::Ref<kwz::Bob>>;

  // ---- input and the Mossling ----
  void HandleKeys();
  void HandleButtons();
  void HandleMouse();
  void StartMosslingMove(int32_t direction);
  void MoveMossling();
  void AnimateMossling();
  bool IsMosslingAligned();
  void PauseGame();
  void ResumeGame();
  void TogglePause();
  void ChangeVolume(int32_t change);
  void m_ExitButton_ButtonClick();
  void m_RestartButton_ButtonClick();
  void LeaveFor(int32_t code);

  // ---- firing, falls, landing, matches ----
  void FireOrb();
  void MoveOrb(const OrbRef& orb);
  void CheckCollision(const OrbRef& orb);
  void CheckForFall(const OrbRef& orb);
  bool OrbExists(int32_t column, int32_t row) const;
  bool FiredOrbExists(const std::string& key) const;
  void LandOnBoard(const OrbRef& orb);
  void ChainTest(cOrb& orb);
  void CheckMatches(cOrb& orb, bool chain);
  void OrbError(const char* procedure, const cOrb& orb);
  void ScrollBoard();
  void MoveClouds();

  // ---- levels ----
  void CreateLevel();
  void LoadBoardImage(const std::string& name);
  void CheckLevelLost(const cOrb& orb);
  void CheckLevelWon();
  void ShowGameOver();
  void ShowLevelStart();
  void ShowLevelComplete();
  void NextLevel();
  bool LevelFileExists(int32_t level) const;

  // ---- white orbs, waiting orbs, panel extras ----
  void ReleaseBonus(cOrb& whiteOrb);
  void ProcessBonusItems(const BonusItem& item);
  void RemoveBonusItem(const std::string& key);
  void DrawItemNotice();
  bool ColourOnBoard(int32_t type) const;
  void UpdateWaitingOrbs();
  void DrawHighScoreInitials();
  void DrawPanelTexts();
  void UpdateMusic();

  void PlaySound(const char* name);
  OrbRef MakeOrb();
  kwz::Ref<kwz::Bob> Mossling() const;

  Game& game_;
  std::string m_FontName;
  std::unique_ptr<cScores> m_Scores;
  std::unique_ptr<cMessage> m_Message;
  std::unique_ptr<cCloud> m_Clouds;
  OrbList m_Board;
  OrbList m_MovingOrbs;
  std::vector<std::string> m_Matches;  // the keys of the last match search, in the order found
  std::vector<BonusItem> m_BonusItems;
  std::vector<std::shared_ptr<cBonus>> m_BonusTexts;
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
  int32_t m_CompleteBonus = 0;
  int32_t m_BonusCount = 0;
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
  bool m_HasClouds = false;
  uint32_t m_ScrollTick = 0;
  uint32_t m_CloudTick = 0;
  float m_MusicPosition = 0;
  uint32_t m_NoticeTick = 0;
  uint32_t m_NoticeStart = 0;
  int32_t m_NoticeY = 0;
  int32_t m_NoticeX = 0;
  std::string m_NoticeText;
  int32_t m_InitialIndex = 0;
  uint32_t m_PadEditTick = 0;
  uint32_t m_WaitingTick = 0;
  uint32_t m_SlideTick = 0;
  // The last level that exists was won: its panel stays, the initials can be entered,
  // and Return, Exit or Restart leave.
  bool m_GameFinished = false;
  // The state has handed over to another (Exit, Restart, the end of the game).
  bool m_Left = false;
  // The notice has been shown at least once (before that nothing is drawn).
  bool m_NoticeShown = false;
  std::unique_ptr<cButton> m_ExitButton;
  std::unique_ptr<cButton> m_RestartButton;
};

}  // namespace vantorel
