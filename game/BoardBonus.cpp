// The board's extras: bonus items released by white orbs and their catch, the next-orb
// choice and the waiting orbs.
#include <algorithm>
#include <set>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include "NextOrb.h"
#include <kwz210/Numbers.h>
#include "BoardState.h"
#include "Scores.h"
#include "SpriteList.h"
#include <kwz210/Text.h>
#include "TextureCache.h"

namespace vantorel {

// Turns the orb's hidden content into a free item. Slots 1 to 3 are copied from the content: the
// kind, the points and the tick of the last upward step; slot 4 holds the item's id. An orb
// without content releases nothing.
void cBoardState::ReleaseBonus(cOrb& whiteOrb) {
  const auto content = whiteOrb.BonusBob();
  if (!content) return;
  auto item = kwz::CreateObject<kwz::Bob>("Bob");
  item->Texture(game_.TextureCache->Texture("sprites.png"));
  item->Enabled(true);
  item->OriginTopLeft(true);
  int32_t srcX = 0, srcY = 0;
  bool flip = false;
  if (BonusCell(kwz::CLng(content->Data(1)), srcX, srcY, flip)) {
    item->TextureRect(srcX, srcY, 24, 24);
    if (flip) item->Flip(true);
  }
  for (int32_t slot = 1; slot <= 3; ++slot) item->Data(slot, content->Data(slot));
  std::set<int32_t> used;
  for (const BonusItem& present : m_BonusItems) used.insert(kwz::CLng(present.second->Data(4)));
  // Removals leave gaps, so the count plus one may be taken. With ids 2 and 3 left after 1 went, 2
  // + 1 = 3 is in use and the new item gets 4. Ids must differ because RemoveBonusItem erases
  // every item with the key.
  int32_t id = static_cast<int32_t>(m_BonusItems.size()) + 1;
  if (used.count(id) != 0) id = *used.rbegin() + 1;
  item->Data(4, static_cast<float>(id));
  item->X(content->X());
  item->Y(content->Y());
  m_BonusItems.emplace_back(std::to_string(id), item);
}

void cBoardState::RemoveBonusItem(const std::string& key) {
  std::erase_if(m_BonusItems, [&](const BonusItem& item) { return item.first == key; });
}

// entry must not refer into m_BonusItems, since the removal below erases from that list while
// still comparing with entry.first; StepBoard passes items of a copy.
void cBoardState::ProcessBonusItems(const BonusItem& entry) {
  const auto& item = entry.second;
  const uint32_t now = kwz::TickCount();
  if (static_cast<double>(now) - item->Data(3) > 12) {
    item->Y(item->Y() - 4);
    item->Data(3, static_cast<float>(now));
  }
  const auto mossling = Mossling();
  const float mx = mossling->X();
  const float my = mossling->Y();
  // For a Mossling at x 356 and 64 wide, the item's left edge must lie strictly between 356 and
  // 396, which keeps a 24 pixel item within its width.
  const bool caught =
      item->Y() < my + (mossling->Height() - 14) && item->X() > mx && item->X() < mx + (mossling->Width() - 24);
  if (caught) {
    const int32_t value = kwz::CLng(item->Data(2));
    switch (kwz::CLng(item->Data(1))) {
      case TreasureChest:
        m_NoticeText = std::to_string(value).insert(0, 1, '+');
        m_Scores->AddToScore(value);
        PlaySound("bonus.wav");
        break;
      case FireballBonus:
        m_NoticeText = "FIREBALL";
        LoadWaitingOrb(FireballOrb);
        PlaySound("bonus.wav");
        break;
      case Tornado:
        m_NoticeText = std::to_string(value).insert(0, 1, '-');
        m_Scores->AddToScore(-value);
        PlaySound("penalty.wav");
        break;
      default: break;
    }
    m_NoticeStart = kwz::TickCount();
    m_NoticeTick = m_NoticeStart;
    m_NoticeShown = true;
    m_NoticeY = kwz::CLng(my + (mossling->Height() - 16));
    m_NoticeX = kwz::CLng(item->X());
    RemoveBonusItem(entry.first);
    BonusItemGone();
  } else if (item->Y() <= -24) {
    RemoveBonusItem(entry.first);
    BonusItemGone();
  }
}

// The orb that was waiting to be fired is dropped, while m_NextOrb stays. FireOrb numbers its new
// orbs from the same counter, so it must be raised here too.
void cBoardState::LoadWaitingOrb(int32_t type) {
  m_CurrentOrb = MakeOrb();
  m_CurrentOrb->Create_Orb(-1, -1, FiredKey(m_FiredCount), type, 1, 1000);
  m_CurrentOrb->SetPosition(30, 260);
  m_FiredCount += 1;
}

void cBoardState::DrawItemNotice() {
  if (!m_NoticeShown || kwz::TickDiff(kwz::TickCount(), m_NoticeStart) >= 1500) return;
  game_.Engine->Text()->Render(static_cast<float>(m_NoticeX), static_cast<float>(m_NoticeY), 100, 100, m_NoticeText,
                               kwz::AlignLeft, -1, "Arial", 8, true, false);
  if (kwz::TickDiff(kwz::TickCount(), m_NoticeTick) > 100) {
    m_NoticeY -= 1;
    m_NoticeTick = kwz::TickCount();
  }
}

bool cBoardState::ColourOnBoard(int32_t type) const {
  bool found = false;
  m_Board.ForEach([&](const OrbRef& orb) { found = found || orb->OrbType() == type; });
  return found;
}

// Counts only colours on the board: the shot just fired is already in m_MovingOrbs and has no say.
// The IsColourOrb test also guards the index, since present has six places.
int32_t cBoardState::ChooseNextOrbType() {
  std::array<bool, 6> present{};
  m_Board.ForEach([&](const OrbRef& orb) {
    if (IsColourOrb(orb->OrbType())) present[static_cast<size_t>(orb->OrbType())] = true;
  });
  auto lib = game_.Engine->Lib();
  return ChooseOrbType([&](int32_t low, int32_t high) { return lib->GetNumber(low, high); }, present);
}

// The next orb fades in by 4 up to 235 while the current one slides by 2 from x 30 to 70, twenty
// steps. An orb moved up in mid-fade gets its full 235 at once.
void cBoardState::UpdateWaitingOrbs() {
  if (!m_CurrentOrb || !m_NextOrb) return;
  if (m_CurrentOrb->Alpha() != 235) m_CurrentOrb->Alpha(235);
  if (m_NextOrb->Alpha() < 235 && kwz::TickDiff(kwz::TickCount(), m_WaitingTick) > 5) {
    m_NextOrb->Alpha(std::min(m_NextOrb->Alpha() + 4, 235));
    m_WaitingTick = kwz::TickCount();
  }
  if (m_CurrentOrb->PixelX() < 70 && kwz::TickDiff(kwz::TickCount(), m_SlideTick) > 5) {
    m_CurrentOrb->SetPosition(m_CurrentOrb->PixelX() + 2, m_CurrentOrb->PixelY());
    if (m_CurrentOrb->PixelX() > 70) m_CurrentOrb->SetPosition(70, m_CurrentOrb->PixelY());
    m_SlideTick = kwz::TickCount();
  }
}

}  // namespace vantorel
