// The play state's orbs: the shot, flight and falls, landing, four-neighbour matches and
// their burning and scoring, and the board images' scroll and the clouds' drift.
#include <algorithm>

#include "BonusText.h"
#include "Clock.h"
#include "Clouds.h"
#include "Error.h"
#include "Game.h"
#include "MatchSearch.h"
#include "Numbers.h"
#include "PlayState.h"
#include "Scores.h"
#include "SpriteList.h"

namespace vantorel {

namespace {
// Move needs more than this many milliseconds between steps of 6 pixels; resting orbs use
// m_RiseInterval instead.
constexpr int32_t FlightInterval = 12;
// CellPixelY(0) is 450 and an orb is 24 high, so at 481 a shot is wholly below that place.
constexpr int32_t LostShotY = 481;
constexpr int32_t LostShotCost = 10;
// CellPixelY(19) is 450 - 456 = -6, a row already partly above the top edge.
constexpr int32_t TopSearchRow = 19;
}  // namespace

bool cPlayState::OrbExists(int32_t column, int32_t row) const { return m_Board.Exists(CellKey(column, row)); }

bool cPlayState::FiredOrbExists(const std::string& key) const { return m_MovingOrbs.Exists(key); }

void cPlayState::OrbError(const char* procedure, const cOrb& orb) {
  game_.HandleError(5, "cPlayState", procedure,
                    "Trying to remove the item " + orb.Key() + ", but item does not exists.", true, true, false);
}

// The orbs move up one place: the current one joins m_MovingOrbs under its fired key, the next one
// becomes current, and a new one waits. The list must take its reference before m_CurrentOrb is
// overwritten.
void cPlayState::FireOrb() {
  if (!IsMosslingAligned() || m_Firing || !m_CurrentOrb || !m_NextOrb) return;
  m_Firing = true;
  m_FireTick = kwz::TickCount();
  m_CurrentOrb->Fire(m_Column);
  PlaySound(m_CurrentOrb->OrbType() == FireballOrb ? "fireball.wav" : "shoot.wav");
  m_MovingOrbs.Add(m_CurrentOrb, m_CurrentOrb->Key());
  m_CurrentOrb = m_NextOrb;
  m_CurrentOrb->SetPosition(30, 260);
  const int32_t type = ChooseNextOrbType();
  m_NextOrb = MakeOrb();
  // Content 1 and value 1000 are stored only when the chosen type is WhiteOrb.
  m_NextOrb->Create_Orb(-1, -1, FiredKey(m_FiredCount), type, 1, 1000);
  m_FiredCount += 1;
}

void cPlayState::LandOnBoard(const OrbRef& orb) {
  // The landing cell can be taken only in a corner case (two orbs meeting one cell in
  // the same frame); the later one then rests a cell higher instead of being lost.
  int32_t row = orb->PositionY();
  while (OrbExists(orb->PositionX(), row)) ++row;
  // If row 5 is taken and row 6 is free, the orb moves up 24 pixels to match its new row.
  if (row != orb->PositionY()) orb->StopFalling(orb->PixelY() - 24 * (row - orb->PositionY()), row);
  // Callers take the orb out of m_MovingOrbs before this, because that removal needs the old key.
  orb->ChangeKey(CellKey(orb->PositionX(), orb->PositionY()));
  m_Board.Add(orb, orb->Key());
}

// A falling orb keeps the key of the cell it left, so looking up a board key in m_MovingOrbs can
// find it.
void cPlayState::ChainTest(cOrb& orb) {
  // An orb of the same colour still falling into the cell above searches when it lands.
  const cOrb* above = m_MovingOrbs.Find(CellKey(orb.PositionX(), orb.PositionY() + 1));
  if (above && above->OrbType() == orb.OrbType()) return;
  CheckMatches(orb, true);
}

void cPlayState::MoveOrb(const OrbRef& orb) {
  try {
    orb->Move(orb->IsFired() || orb->IsFalling() ? FlightInterval : m_RiseInterval);

    // Fired orbs are left out: they pass the bottom row and count as lost further down.
    if (orb->IsFalling() && !orb->IsFired() && orb->PixelY() >= m_BottomY) {
      orb->StopFalling(m_BottomY, 0);
      // In step with the board; on an empty board the orb keeps its own clock.
      if (const cOrb* first = m_Board.First()) orb->LastMoved(first->LastMoved());
      m_MovingOrbs.Remove(orb->Key());
      LandOnBoard(orb);
      ChainTest(*orb);
    }
    // Has to follow Move directly, as HasBeenDestroyed turns false again with the next burn step.
    if (orb->HasBeenDestroyed() && m_Board.Holds(orb.get())) m_Board.Remove(orb->Key());
    if (orb->IsFired() && orb->PixelY() >= LostShotY) {
      m_MovingOrbs.Remove(orb->Key());
      m_Scores->AddToScore(-LostShotCost);
    }
  } catch (const kwz::Error&) {
    OrbError("MoveOrb", *orb);
  }
}

void cPlayState::CheckCollision(const OrbRef& orb) {
  try {
    cOrb* other = nullptr;
    // Searches from the top row down, so the highest orb within snapping range is the one hit.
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
    // The IsDestroyed test releases the content once, even if another orb hits while the white orb
    // is still breaking.
    if (other->OrbType() == WhiteOrb && !other->IsDestroyed()) {
      other->Destroy();
      ReleaseBonus(*other);
    }
    // A fireball does not land: it leaves play and burns the orb it hit, whatever that orb's type.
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
      CheckMatches(*orb, false);
      orb->StopFire();
    } else {
      ChainTest(*orb);
    }
  } catch (const kwz::Error&) {
    OrbError("CheckCollision", *orb);
  }
}

// Row 0 needs no support. Taking an orb off the board leaves the one above it unsupported, so a
// column comes down as its orbs are checked in turn.
void cPlayState::CheckForFall(const OrbRef& orb) {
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

void cPlayState::CheckMatches(cOrb& orb, bool chain) {
  m_Matches.clear();
  for (const BoardCell& cell : MatchGroup({orb.PositionX(), orb.PositionY()}, [this](BoardCell from, BoardCell to) {
         const cOrb* a = m_Board.Find(CellKey(from.Column, from.Row));
         const cOrb* b = m_Board.Find(CellKey(to.Column, to.Row));
         // Burning orbs stay on the board until their animation ends; this test keeps them from
         // joining a second group.
         return a && b && a->MatchingTypes(b) && !b->IsDestroyed();
       })) {
    m_Matches.push_back(CellKey(cell.Column, cell.Row));
  }
  const int32_t n = static_cast<int32_t>(m_Matches.size());
  if (n < MinimumGroup) return;
  PlaySound("burn.wav");
  for (const std::string& key : m_Matches) {
    if (cOrb* match = m_Board.Find(key)) match->Destroy();
  }
  m_Scores->AddToScore(GroupPoints(n));
  // A group made by a shot earns the group points alone. One completed by a falling orb also earns
  // the chain bonus and shows it as text near the orb.
  if (!chain) return;
  m_BonusCount += 1;
  auto bonus = std::make_shared<cBonus>(game_);
  bonus->Create(ChainBonus(n), orb.PixelX() - 24, orb.PixelY(), std::to_string(m_BonusCount));
  m_BonusTexts.push_back(bonus);
  m_Scores->AddToScore(ChainBonus(n));
}

void cPlayState::ScrollBoard() {
  if (kwz::TickDiff(kwz::TickCount(), m_ScrollTick) < 51) return;
  auto board = game_.SpriteList->Item("board");
  auto board2 = game_.SpriteList->Item("board2");
  if (board && board2) {
    board->Y(board->Y() - 1);
    board2->Y(board2->Y() - 1);
    // An image that has left the top is placed 960 below the other. With the images at -961 and
    // -1, the first goes to 959, so the gap stays exact.
    if (board->Y() < -960) board->Y(board2->Y() + 960);
    if (board2->Y() < -960) board2->Y(board->Y() + 960);
  }
  m_ScrollTick = kwz::TickCount();
}

void cPlayState::MoveClouds() {
  // At least 21 ms pass between drifts, counted from the last one made, so a long frame still
  // gives a single step.
  if (kwz::TickDiff(kwz::TickCount(), m_CloudTick) < 21) return;
  m_Clouds->MoveClouds(1, 1);
  m_CloudTick = kwz::TickCount();
}

}  // namespace vantorel
