#include <kwz210/Sprite.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CoreState.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteTables.h"

namespace kwz {

namespace {

constexpr int64_t kBytesPerSprite =
    int64_t{sizeof(SpriteRecord)} + int64_t{sizeof(SpriteDataRecord)} + int64_t{sizeof(int32_t)};
constexpr int64_t kMaxSprites = kMaxTableBytes / kBytesPerSprite;

// The key of a sort method; whether b goes before a.
bool ComesBefore(int32_t method, const SpriteRecord& b, const SpriteRecord& a) {
  switch (method) {
    case 0: return double{b.Y} + b.Height < double{a.Y} + a.Height;
    case 1: return b.Y < a.Y;
    case 2: return b.Y > a.Y;
    case 3: return b.X < a.X;
    case 4: return b.X > a.X;
    case 5: return b.ID1 < a.ID1;
    case 6: return b.Scaled < a.Scaled;
    default: return b.Scaled > a.Scaled;
  }
}

}  // namespace

void Sprite::Init(int32_t SpriteTotal) {
  if (SpriteTotal < 1 || SpriteTotal > kMaxSprites) {
    Raise(err::InvalidProcedureCall, "Sprite.Init",
          "Sprite count " + std::to_string(SpriteTotal) + " is outside 1 to " + std::to_string(kMaxSprites));
  }
  // Built aside and swapped in, so a failure leaves the old tables whole.
  IndexedTable<SpriteRecord> table(SpriteTotal);
  IndexedTable<SpriteDataRecord> data(SpriteTotal);
  IndexedTable<int32_t> zlist(SpriteTotal);
  IndexedTable<AnimRecord> anims(1);

  SpriteState& s = SpriteLayer();
  std::swap(s.SpriteTable, table);
  std::swap(s.SpriteData, data);
  std::swap(s.ZList, zlist);
  std::swap(State().AnimTable, anims);
  ResetZorder();
}

void Sprite::ResetZorder() {
  SpriteState& s = SpriteLayer();
  const int32_t total = s.SpriteTotal();
  for (int32_t i = 1; i <= total; ++i) {
    s.SpriteTable[i].Zorder = i;
    s.ZList[i] = total - i + 1;
  }
}

void Sprite::Sort(int32_t sortmethod, int32_t howmanysorts) {
  SpriteState& s = SpriteLayer();
  const int32_t total = s.SpriteTotal();
  // With fewer than two sprites there is no pair to compare.
  if (sortmethod < 0 || sortmethod > 7 || howmanysorts < 1 || total < 2) return;
  for (int32_t step = 0; step < howmanysorts; ++step) {
    if (++s.SortCursor > total || s.SortCursor < 2) s.SortCursor = 2;
    int32_t& a = s.ZList[s.SortCursor - 1];
    int32_t& b = s.ZList[s.SortCursor];
    if (ComesBefore(sortmethod, s.SpriteTable[b], s.SpriteTable[a])) std::swap(a, b);
  }
}

void Sprite::SortScaled() {
  SpriteState& s = SpriteLayer();
  const int32_t total = s.SpriteTotal();
  if (total < 1) return;
  const auto scaled = [&s](int32_t sprite) { return s.SpriteTable[sprite].Scaled; };
  const bool anyNaN = std::any_of(s.ZList.begin(), s.ZList.end(),
                                  [&](int32_t sprite) { return std::isnan(scaled(sprite)); });
  if (!anyNaN) {
    // A stable sort gives exactly what the pairwise exchange passes give.
    std::stable_sort(s.ZList.begin(), s.ZList.end(),
                     [&](int32_t a, int32_t b) { return scaled(a) < scaled(b); });
  } else {
    // NaN orders nothing; only the passes themselves say where such a sprite ends up.
    for (int32_t pass = 1; pass <= total; ++pass) {
      bool exchanged = false;
      for (int32_t j = 2; j <= total; ++j) {
        if (scaled(s.ZList[j - 1]) > scaled(s.ZList[j])) {
          std::swap(s.ZList[j - 1], s.ZList[j]);
          exchanged = true;
        }
      }
      if (!exchanged) break;  // later passes would change nothing
    }
  }
  // The cursor stands past the end, so the next Sort step starts with positions 1 and 2.
  s.SortCursor = total + 1;
}

void Sprite::Zorder(int32_t Sprite, int32_t layer) {
  SpriteState& s = SpriteLayer();
  const int32_t total = s.SpriteTotal();
  if (layer < 1 || layer > total || Sprite < 1 || Sprite > total) return;
  int32_t p = 1;
  while (s.ZList[p] != Sprite) ++p;
  const int32_t t = total - layer + 1;
  if (p == t) return;
  // The sprites between shift one place toward p and take the layer of their new place.
  const int32_t dir = p < t ? 1 : -1;
  for (int32_t q = p; q != t; q += dir) {
    s.ZList[q] = s.ZList[q + dir];
    s.SpriteTable[s.ZList[q]].Zorder = total - q + 1;
  }
  s.ZList[t] = Sprite;
  s.SpriteTable[Sprite].Zorder = layer;
}

int32_t Sprite::Zorder(int32_t Sprite) const { return SpriteLayer().SpriteTable[Sprite].Zorder; }

}  // namespace kwz
