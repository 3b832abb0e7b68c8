#pragma once
// cPlayState: levels of play. The board of orbs rising under the Mossling, the shots it
// fires, falls and matches, the bonus items of white orbs, the panel with the scores and
// the waiting orbs, and the messages of a level's start, win and loss. One object plays
// one level after another until the player leaves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BoardState.h"

namespace vantorel {

class Game;
class cBonus;
class cCloud;

class cPlayState final : public cBoardState {
 public:
  // Builds the state ready to run: the constructor calls InitializeGraphics.
  explicit cPlayState(Game& game);
  ~cPlayState() override;

  void InitializeGraphics() override;
  void DrawState() override;
  void ProcessState() override;
  void Destroy() override;

  // A look inside for tests and the benchmark.
  cCloud& Clouds() { return *m_Clouds; }
  bool GameFinished() const { return m_GameFinished; }
  int32_t CompleteBonus() const { return m_CompleteBonus; }
  bool HasClouds() const { return m_HasClouds; }
  int32_t InitialIndex() const { return m_InitialIndex; }
  int32_t BonusTextCount() const { return static_cast<int32_t>(m_BonusTexts.size()); }

 private:
  // ---- hooks of the board ----
  void HandleKeys() override;
  void HandleMouse() override;
  bool PlayerMayAct() const override;
  void FallLanded(cOrb& orb) override;
  void LevelLost() override;
  void LevelWon() override;
  void DrawAboveBoard() override;
  void DrawScoreNames() override;

  // ---- pause and volume ----
  void PauseGame();
  void ResumeGame();
  void TogglePause();
  void ChangeVolume(int32_t change);

  // ---- chains and clouds ----
  void ChainTest(cOrb& orb);
  void CheckMatches(cOrb& orb, bool chain);
  void MoveClouds();

  // ---- levels ----
  void CreateLevel();
  void ShowLevelStart();
  void ShowLevelComplete();
  void NextLevel();
  bool LevelFileExists(int32_t level) const;

  void DrawHighScoreInitials();
  void UpdateMusic();

  std::unique_ptr<cCloud> m_Clouds;
  std::vector<std::shared_ptr<cBonus>> m_BonusTexts;
  int32_t m_CompleteBonus = 0;
  int32_t m_BonusCount = 0;
  bool m_HasClouds = false;
  uint32_t m_CloudTick = 0;
  float m_MusicPosition = 0;
  int32_t m_InitialIndex = 0;
  uint32_t m_PadEditTick = 0;
  // The last level that exists was won: its panel stays, the initials can be entered,
  // and Return, Exit or Restart leave.
  bool m_GameFinished = false;
};

}  // namespace vantorel
