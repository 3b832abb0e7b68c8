// The play state's levels: reading a numbered level file into the board with its music,
// the level's start and win messages, and how the game moves on to the next level.
#include <algorithm>
#include <filesystem>

#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include "LevelFile.h"
#include <kwz210/Lib.h>
#include "MessagePanel.h"
#include <kwz210/Music.h>
#include <kwz210/Numbers.h>
#include "PlayState.h"
#include "Scores.h"
#include "SpriteList.h"

namespace vantorel {

namespace {

std::string LevelFileName(int32_t level) { return "game/levels/level" + std::to_string(level) + ".dat"; }

}  // namespace

bool cPlayState::LevelFileExists(int32_t level) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(game_.FilePath(LevelFileName(level)), ec);
}

void cPlayState::CreateLevel() {
  if (game_.CurrentLevel < 1) game_.CurrentLevel = 1;
  const int32_t level = game_.CurrentLevel;
  const LevelRead read = ReadLevelFile(game_.FilePath(LevelFileName(level)));
  if (read.Failure != 0) {
    ReportLevelFailure(level, read.Failure);
    return;
  }
  // Only a level that exists unlocks level select.
  if (level > game_.HighestLevel) game_.HighestLevel = level;

  FillBoard(read.Level, true);
  m_HasClouds = read.Level.HasClouds;

  m_NextOrb = MakeOrb();
  m_NextOrb->Create_Random_Orb(-1, -1, FiredKey(m_FiredCount), false);
  m_FiredCount += 1;
  m_CurrentOrb = MakeOrb();
  m_CurrentOrb->Create_Random_Orb(-1, -1, FiredKey(m_FiredCount), false);
  m_CurrentOrb->SetPosition(30, 260);
  m_FiredCount += 1;

  auto music = game_.Engine->Music();
  const int32_t track = game_.Engine->Lib()->GetNumber(1, 3);
  game_.LoadMusic("game\\sounds\\puzzle" + std::to_string(track) + ".mp3");
  music->Volume(0);
  music->Play(true, 0);
}

void cPlayState::ShowLevelStart() {
  if (kwz::TickDiff(kwz::TickCount(), m_LevelStartTick) > 2000) {
    m_LevelStarting = false;
    return;
  }
  m_Message->DrawLevel(280, 150, 255);
  int32_t x = 430;
  m_Message->DrawNumber(std::to_string(game_.CurrentLevel), x, 160, 255);
}

void cPlayState::ShowLevelComplete() {
  const int32_t sinceStep = kwz::TickDiff(kwz::TickCount(), m_CompleteTick);
  if (!m_GameFinished) {
    if (sinceStep > 10 && m_CompleteAlpha < 255) {
      m_CompleteAlpha = static_cast<int16_t>(std::min(m_CompleteAlpha + 1, 255));
      m_CompleteTick = kwz::TickCount();
    } else if (sinceStep > 1000 && m_CompleteAlpha == 255 && m_CompleteBonus >= 1000) {
      if (LevelFileExists(game_.CurrentLevel + 1)) {
        NextLevel();
        return;
      }
      // The last level that exists is won: the game ends here, as after a loss but with
      // the win's panel, and the player leaves for the title.
      m_GameFinished = true;
      m_GameOver = true;
      m_InitialIndex = 1;
    }
    if (m_CompleteBonus < 1000 && !m_GameFinished) {
      m_Scores->AddToScore(5);
      m_CompleteBonus += 5;
    }
  }
  m_Message->DrawLevel(280, 150, m_CompleteAlpha);
  int32_t x = 430;
  m_Message->DrawNumber(std::to_string(game_.CurrentLevel), x, 160, m_CompleteAlpha);
  m_Message->DrawComplete(280, 230, m_CompleteAlpha);
}

void cPlayState::NextLevel() {
  game_.CurrentLevel += 1;
  m_LevelComplete = false;
  m_GameOver = false;
  CreateLevel();
  auto mossling = Mossling();
  mossling->X(356);
  mossling->Y(0);
  m_Column = 9;
  m_Moving = false;
  m_LevelStartTick = kwz::TickCount();
  m_LevelStarting = true;
  m_BonusCount = 0;
}

void cPlayState::LevelLost() {
  m_InitialIndex = 1;
  auto music = game_.Engine->Music();
  game_.LoadMusic("game\\sounds\\puzzlel.mp3");
  music->Play(true, 0);
}

void cPlayState::LevelWon() {
  m_CompleteBonus = 0;
  auto music = game_.Engine->Music();
  game_.LoadMusic("game\\sounds\\puzzlew.mp3");
  music->Play(true, 0);
}

}  // namespace vantorel
