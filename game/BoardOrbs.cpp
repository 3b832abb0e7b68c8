// The board's orbs: the shot, flight and falls, landing, four-neighbour matches and their
// burning and scoring, the board's part of a frame, and the board images' scroll.
#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include "Game.h"
#include "MatchSearch.h"
#include <kwz210/Numbers.h>
#include "BoardState.h"
#include "Scores.h"
#include "SpriteList.h"

namespace vantorel {

namespace {
constexpr int32_t FlightInterval = 12;
constexpr int32_t LostShotY = 481;
constexpr int32_t LostShotCost = 10;
constexpr int32_t TopSearchRow = 19;
}  // namespace

bool cBoardState::OrbExists(int32_t column, int32_t row) const { return m_Board.Exists(CellKey(column, row)); }

bool cBoardState::FiredOrbExists(const std::string& key) const { return m_MovingOrbs.Exists(key); }

void cBoardState::OrbError(const char* procedure, const cOrb& orb) {
  game_.HandleError(5, "cPlayState", procedure,
                    "Trying to remove the item " + orb.Key() + ", but item does not exists.", true, true, false);
}

void cBoardState::FireOrb() {
  if (!IsMosslingAligned() || m_Firing || !m_CurrentOrb || !m_NextOrb) return;
  m_Firing = true;
  m_FireTick = kwz::TickCount();
  m_CurrentOrb->Fire(m_Column);
  PlaySound(m_CurrentOrb->OrbType() == FireballOrb ? "fireball.wav" : "shoot.wav");
  const OrbRef shot = m_CurrentOrb;
  m_MovingOrbs.Add(shot, shot->Key());
  m_CurrentOrb = m_NextOrb;
  m_CurrentOrb->SetPosition(30, 260);
  const int32_t type = ChooseNextOrbType();
  m_NextOrb = MakeOrb();
  m_NextOrb->Create_Orb(-1, -1, FiredKey(m_FiredCount), type, 1, 1000);
  m_FiredCount += 1;
  AfterShot(shot);
}

void cBoardState::LandOnBoard(const OrbRef& orb) {
  // The landing cell can be taken only in a corner case (two orbs meeting one cell in
  // the same frame); the later one then rests a cell higher instead of being lost.
  int32_t row = orb->PositionY();
  while (OrbExists(orb->PositionX(), row)) ++row;
  if (row != orb->PositionY()) orb->StopFalling(orb->PixelY() - 24 * (row - orb->PositionY()), row);
  orb->ChangeKey(CellKey(orb->PositionX(), orb->PositionY()));
  m_Board.Add(orb, orb->Key());
}

void cBoardState::MoveOrb(const OrbRef& orb) {
  try {
    orb->Move(orb->IsFired() || orb->IsFalling() ? FlightInterval : m_RiseInterval);

    if (orb->IsFalling() && !orb->IsFired() && orb->PixelY() >= m_BottomY) {
      orb->StopFalling(m_BottomY, 0);
      // In step with the board; on an empty board the orb keeps its own clock.
      if (const cOrb* first = m_Board.First()) orb->LastMoved(first->LastMoved());
      m_MovingOrbs.Remove(orb->Key());
      LandOnBoard(orb);
      FallLanded(*orb);
    }
    if (orb->HasBeenDestroyed() && m_Board.Holds(orb.get())) {
      m_Board.Remove(orb->Key());
      BurntOut();
    }
    if (orb->IsFired() && orb->PixelY() >= LostShotY) {
      m_MovingOrbs.Remove(orb->Key());
      m_Scores->AddToScore(-LostShotCost);
    }
  } catch (const kwz::Error&) {
    OrbError("MoveOrb", *orb);
  }
}

void cBoardState::CheckCollision(const OrbRef& orb) {
  try {
    cOrb* other = nullptr;
    for (int32_t row = TopSearchRow; row >= 0; --row) {
      if (!OrbExists(orb->PositionX(), row)) continue;
      cOrb* candidate = m_Board.Find(CellKey(orb->PositionX(), row));
      if (!candidate->Equals(*orb) && orb->CheckCollision(*candidate)) {
        other = candidate;
        break;
      }
    }
    if (!other) return;
    // The orb hit stays alive while its content is released, even once it leaves the board.
    const OrbRef hit = m_Board.Item(other->Key());
    if (other->OrbType() == WhiteOrb && !other->IsDestroyed()) {
      other->Destroy();
      ReleaseBonus(*other);
    }
    if (orb->OrbType() == FireballOrb) {
      m_MovingOrbs.Remove(orb->Key());
      other->Destroy();
      PlaySound("burn.wav");
      return;
    }
    const bool fired = orb->IsFired();
    m_MovingOrbs.Remove(orb->Key());
    LandOnBoard(orb);
    if (fired) {
      BurnMatches(*orb);
      orb->StopFire();
    } else {
      FallLanded(*orb);
    }
  } catch (const kwz::Error&) {
    OrbError("CheckCollision", *orb);
  }
}

void cBoardState::CheckForFall(const OrbRef& orb) {
  try {
    if (orb->PositionY() < 1) return;
    if (OrbExists(orb->PositionX(), orb->PositionY() - 1)) return;
    orb->Fall();
    m_Board.Remove(orb->Key());
    m_MovingOrbs.Add(orb, orb->Key());
  } catch (const kwz::Error&) {
    OrbError("CheckForFall", *orb);
  }
}

int32_t cBoardState::BurnMatches(cOrb& orb) {
  m_Matches.clear();
  for (const BoardCell& cell : MatchGroup({orb.PositionX(), orb.PositionY()}, [this](BoardCell from, BoardCell to) {
         const cOrb* a = m_Board.Find(CellKey(from.Column, from.Row));
         const cOrb* b = m_Board.Find(CellKey(to.Column, to.Row));
         // An orb already burning belongs to the group that set it alight, never to a new one.
         return a && b && a->MatchingTypes(b) && !b->IsDestroyed();
       })) {
    m_Matches.push_back(CellKey(cell.Column, cell.Row));
  }
  const int32_t n = static_cast<int32_t>(m_Matches.size());
  if (n < MinimumGroup) return 0;
  PlaySound("burn.wav");
  for (const std::string& key : m_Matches) {
    if (cOrb* match = m_Board.Find(key)) match->Destroy();
  }
  m_Scores->AddToScore(GroupPoints(n));
  return n;
}

void cBoardState::StepBoard() {
  m_MovingOrbs.ForEach([this](const OrbRef& orb) {
    MoveOrb(orb);
    if (FiredOrbExists(orb->Key())) CheckCollision(orb);
  });

  bool row0Seen = false;
  int32_t derivedBottom = m_BottomY;
  bool anyResting = false;
  m_Board.ForEach([&](const OrbRef& ref) {
    cOrb& orb = *ref;
    MoveOrb(ref);
    if (OrbExists(orb.PositionX(), orb.PositionY()) && orb.OrbType() != FixedOrb) CheckForFall(ref);
    if (m_Board.Holds(&orb)) {
      if (orb.PositionY() == 0) {
        m_BottomY = orb.PixelY();
        row0Seen = true;
      } else if (!orb.IsFalling()) {
        // Every resting orb rises in step with the bottom row: its place gives the
        // bottom row's place even when row 0 is empty.
        derivedBottom = orb.PixelY() + 24 * orb.PositionY();
        anyResting = true;
      }
    }
    CheckLevelLost(orb);
  });
  if (!row0Seen && anyResting) m_BottomY = derivedBottom;

  for (const BonusItem& item : std::vector<BonusItem>(m_BonusItems)) ProcessBonusItems(item);
  if (!m_LevelComplete) CheckLevelWon();
}

void cBoardState::ScrollBoard() {
  if (kwz::TickDiff(kwz::TickCount(), m_ScrollTick) < 51) return;
  auto board = game_.SpriteList->Item("board");
  auto board2 = game_.SpriteList->Item("board2");
  if (board && board2) {
    board->Y(board->Y() - 1);
    board2->Y(board2->Y() - 1);
    if (board->Y() < -960) board->Y(board2->Y() + 960);
    if (board2->Y() < -960) board2->Y(board->Y() + 960);
  }
  m_ScrollTick = kwz::TickCount();
}

}  // namespace vantorel
