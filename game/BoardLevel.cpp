// The board's levels: a level's cells put on the board, the board images, and how a
// level is won or lost.
#include <chrono>
#include <ctime>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include "LevelFile.h"
#include <kwz210/Lib.h>
#include "MessagePanel.h"
#include <kwz210/Numbers.h>
#include "BoardState.h"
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
  // Subtracting the whole seconds leaves the part below one second: 00:01:30.25 gives 90 + 0.25.
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

int32_t WhiteContentOfDraw(int32_t n) {
  switch (n) {
    case 1: return TreasureChest;
    case 2: return Tornado;
    default: return FireballBonus;
  }
}

}  // namespace

// Both calls run each time. Each names one failure and passes the actual one last, so which
// message applies is not decided here.
void cBoardState::ReportLevelFailure(int32_t level, int32_t failure) {
  const std::string name = "Level file " + std::to_string(level);
  game_.HandleError(LevelCorrupt, "cPlayState", "CreateLevel", name + " is corrupt. Please re-install.", true, false,
                    true, failure);
  game_.HandleError(LevelNotFound, "cPlayState", "CreateLevel", name + " is not found. Please re-install.", true,
                    true, true, failure);
}

// Replaces the whole board, orbs in flight included, and puts the bottom row back at 450. The
// waiting orbs, bonus items and score are left alone.
void cBoardState::FillBoard(const LevelData& level, bool drawsWhiteContents) {
  m_Board.Clear();
  m_MovingOrbs.Clear();
  m_BottomY = 450;
  m_RiseInterval = level.RiseInterval;
  LoadBoardImage(level.BoardImage);

  auto lib = game_.Engine->Lib();
  // One seed per level from the clock; every draw of the level follows from it.
  lib->RandomizeSeed(game_.LevelSeed != 0 ? game_.LevelSeed : kwz::CLng(SecondsSinceMidnight()));
  for (const LevelCell& cell : level.Cells) {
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
      // For a white orb the fifth argument is its content, where the other orbs pass 1.
      case 'W': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, TreasureChest, 1000); break;
      case 'Z': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, FireballBonus, 1000); break;
      case 'X': orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, Tornado, 1000); break;
      case 'U':
        // continue goes on with the next cell and skips the Add below, so the orb made above is
        // dropped. No number is drawn for the cell either.
        if (!drawsWhiteContents) continue;
        orb->Create_Orb(cell.Column, cell.Row, key, WhiteOrb, WhiteContentOfDraw(lib->GetNumber(1, 3)), 1000);
        break;
      case 'I': orb->Create_Orb(cell.Column, cell.Row, key, InvisibleOrb, 1, 1000); break;
      case 'A': orb->Create_Random_Orb(cell.Column, cell.Row, key, false); break;
      default: continue;
    }
    m_Board.Add(orb, orb->Key());
  }
}

// Two copies of one 960 pixel high image stand one above the other so that ScrollBoard can move
// them without a gap. Both go in at place 1, which keeps them the first two sprites, as
// DrawSpritesAndOrbs expects when it calls DrawAboveBoard after the second.
void cBoardState::LoadBoardImage(const std::string& name) {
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

// An orb loses the level by reaching the top or the Mossling. With the Mossling at y 0 and 96
// high, the latter means an orb above y 82 whose x lies within the narrowed width. The m_GameOver
// test keeps LevelLost from running again for further orbs.
void cBoardState::CheckLevelLost(const cOrb& orb) {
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
  LevelLost();
}

// Falling colour orbs still count against a win, a fired one does not. Burning orbs stay in
// m_Board until MoveOrb removes them, so the win waits for the burn to end. Orbs that IsColourOrb
// rejects don't hinder it.
void cBoardState::CheckLevelWon() {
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
  LevelWon();
}

void cBoardState::ShowGameOver() {
  // At least 11 ticks lie between steps, so the 254 steps from alpha 1 to 255 take 2794 ticks or
  // more. The Mossling shrinks in the same steps until its scale is about 0.01.
  if (kwz::TickDiff(kwz::TickCount(), m_GameOverTick) > 10 && m_GameOverAlpha < 255) {
    m_GameOverAlpha = static_cast<int16_t>(std::min(m_GameOverAlpha + 1, 255));
    m_GameOverTick = kwz::TickCount();
    auto mossling = Mossling();
    if (mossling->Scaled() > 0.01f) mossling->Scaled(mossling->Scaled() - 0.005f);
  }
  m_Message->DrawGameOver(270, 178, m_GameOverAlpha);
}

}  // namespace vantorel
