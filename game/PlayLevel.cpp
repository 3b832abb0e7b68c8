// The play state's levels: reading a level file into the board, the board images, and
// how a level is won or lost and the game moves on.
#include <chrono>
#include <ctime>

#include "ClassFactory.h"
#include "Clock.h"
#include "Game.h"
#include "KwazelEngine.h"
#include "LevelFile.h"
#include "Lib.h"
#include "MessagePanel.h"
#include "Music.h"
#include "Numbers.h"
#include "PlayState.h"
#include "Scores.h"
#include "SpriteList.h"
#include "TextureCache.h"

namespace vantorel {

namespace {

// The seconds since local midnight, with their fraction.
double SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

std::string LevelFileName(int32_t level) { return "game/levels/level" + std::to_string(level) + ".dat"; }

int32_t WhiteContentOfDraw(int32_t n) {
  switch (n) {
    case 1: return TreasureChest;
    case 2: return Tornado;
    default: return FireballBonus;
  }
}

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
    const std::string name = "Level file " + std::to_string(level);
    game_.HandleError(LevelCorrupt, "cPlayState", "CreateLevel", name + " is corrupt. Please re-install.", true, false,
                      true, read.Failure);
    game_.HandleError(LevelNotFound, "cPlayState", "CreateLevel", name + " is not found. Please re-install.", true,
                      true, true, read.Failure);
    return;
  }
  // Only a level that exists unlocks level select.
  if (level > game_.HighestLevel) game_.HighestLevel = level;

  m_Board.Clear();
  m_MovingOrbs.Clear();
  m_BottomY = 450;
  m_RiseInterval = read.Level.RiseInterval;
  LoadBoardImage(read.Level.BoardImage);
  m_HasClouds = read.Level.HasClouds;

  auto lib = game_.Engine->Lib();
  // One seed per level from the clock; every draw of the level follows from it.
  lib->RandomizeSeed(kwz::CLng(SecondsSinceMidnight()));
  for (const LevelCell& cell : read.Level.Cells) {
    auto orb = MakeOrb();
    const std::string key = CellKey(cell.Column, cell.Row);
    switch (cell.Letter) {
      case 'R': orb->Create_Orb(cell.Column, cell.Row, key, RedOrb, 1, 1000); break;
      case 'B': orb->Create_Orb(cell.Column, cell.Row, key, BlueOrb, 1, 1000); break;
      case 'G': orb->Create_Orb(cell.Column, cell.Row, key, GreenOrb, 1, 1000); break;
      case 'P': orb->Create_Orb(cell.Column, cell.Row, key, FourthOrb, 1, 1000); break;
      case 'Y': orb->Create_Orb(cell.Column, cell.Row, key, YellowOrb, 1, 1000); break;
      case '1': orb->Create_Orb(cell.Column, cell.Row, key, BlackOrb, 1, 1000); break;
      case '2': orb->Create_Orb(cell.Column, cell.Row, key, FixedOrb, 1, 1000); break;
      case 'W': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, TreasureChest, 1000); break;
      case 'Z': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, FireballBonus, 1000); break;
      case 'X': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, Tornado, 1000); break;
      case 'U':
        orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, WhiteContentOfDraw(lib->GetNumber(1, 3)), 1000);
        break;
      case 'I': orb->Create_Orb(cell.Column, cell.Row, key, InvisibleOrb, 1, 1000); break;
      case 'A': orb->Create_Random_Orb(cell.Column, cell.Row, key, false); break;
      default: continue;
    }
    m_Board.Add(orb, orb->Key());
  }

  m_NextOrb = MakeOrb();
  m_NextOrb->Create_Random_Orb(-1, -1, FiredKey(m_FiredCount), false);
  m_FiredCount += 1;
  m_CurrentOrb = MakeOrb();
  m_CurrentOrb->Create_Random_Orb(-1, -1, FiredKey(m_FiredCount), false);
  m_CurrentOrb->SetPosition(30, 260);
  m_FiredCount += 1;

  auto music = game_.Engine->Music();
  const int32_t track = lib->GetNumber(1, 3);
  music->Load("game\\sounds\\puzzle" + std::to_string(track) + ".mp3", false);
  music->Volume(0);
  music->Play(true, 0);
}

void cPlayState::LoadBoardImage(const std::string& name) {
  for (const char* key : {"board", "board2"}) {
    game_.SpriteList->Remove_Sprite(std::string(key));
    game_.SpriteList->Add_Sprite(kwz::CreateObject<kwz::Bob>("Bob"), key, 1);
    auto bob = game_.SpriteList->Item(std::string(key));
    bob->Texture(game_.TextureCache->Texture(name + ".png"));
    bob->TextureRect(0, 0, 510, 960);
    bob->Enabled(true);
    bob->OriginTopLeft(true);
    bob->X(130);
    bob->Y(std::string(key) == "board" ? 0.0f : 960.0f);
  }
}

void cPlayState::CheckLevelLost(const cOrb& orb) {
  if (m_GameOver) return;
  bool lost = orb.PixelY() < 1;
  const auto mossling = Mossling();
  const float mx = mossling->X();
  const float my = mossling->Y();
  if (orb.PixelY() < my + (mossling->Height() - 14) && mx < orb.PixelX() &&
      orb.PixelX() < mx + (mossling->Width() - 24)) {
    lost = true;
  }
  if (!lost) return;
  m_GameOver = true;
  m_GameOverAlpha = 1;
  m_GameOverTick = kwz::TickCount();
  m_InitialIndex = 1;
  auto music = game_.Engine->Music();
  music->Load("game\\sounds\\puzzlel.mp3", false);
  music->Play(true, 0);
}

void cPlayState::CheckLevelWon() {
  bool falling = false;
  m_MovingOrbs.ForEach([&](const OrbRef& orb) {
    if (IsColourOrb(orb->OrbType()) && !orb->IsFired()) falling = true;
  });
  if (falling) return;
  bool colourLeft = false;
  m_Board.ForEach([&](const OrbRef& orb) {
    if (IsColourOrb(orb->OrbType())) colourLeft = true;
  });
  if (colourLeft) return;
  m_LevelComplete = true;
  m_CompleteAlpha = 1;
  m_CompleteTick = kwz::TickCount();
  m_CompleteBonus = 0;
  auto music = game_.Engine->Music();
  music->Load("game\\sounds\\puzzlew.mp3", false);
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

void cPlayState::ShowGameOver() {
  if (kwz::TickDiff(kwz::TickCount(), m_GameOverTick) > 10 && m_GameOverAlpha < 255) {
    m_GameOverAlpha = static_cast<int16_t>(std::min(m_GameOverAlpha + 1, 255));
    m_GameOverTick = kwz::TickCount();
    auto mossling = Mossling();
    if (mossling->Scaled() > 0.01f) mossling->Scaled(mossling->Scaled() - 0.005f);
  }
  m_Message->DrawGameOver(270, 178, m_GameOverAlpha);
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

}  // namespace vantorel
