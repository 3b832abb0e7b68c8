/*
 * Builds one orb from up to three Bobs and carries it through waiting, flight, rest and burning.
 * Create_Orb or Create_Random_Orb has to run first, because the other methods use the Bobs made
 * there. From then on Fire, Fall and Destroy mostly set flags and starting places, and Move acts
 * on them: it advances the fireball or burn frames on animTick_ and the place on lastMoved_, so
 * the two clocks run apart. StopFalling and CheckCollision end a fall by setting pixel height and
 * row together. The fireball and burn animations share animFrame_ and animTick_.
 */
#include "Orb.h"

#include <array>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include <kwz210/Numbers.h>
#include "SpriteList.h"
#include "TextureCache.h"

namespace vantorel {

namespace {

constexpr const char* SpriteSheet = "sprites.png";
constexpr int32_t Cell = 24;

struct OrbCell {
  int32_t X, Y;
};
// The cell of each orb type 1..10 (index 0 unused).
constexpr std::array<OrbCell, 11> OrbCells{{{0, 0},
                                            {0, 194},
                                            {25, 194},
                                            {75, 194},
                                            {50, 194},
                                            {100, 194},
                                            {0, 244},
                                            {125, 194},
                                            {125, 194},
                                            {150, 194},
                                            {0, 194}}};

// The test is strict: with ms at 20, a difference of 20 is still too early and 21 passes.
bool Elapsed(uint32_t since, int32_t ms) { return kwz::TickDiff(kwz::TickCount(), since) > ms; }

}  // namespace

bool BonusCell(int32_t content, int32_t& srcX, int32_t& srcY, bool& flip) {
  flip = false;
  switch (content) {
    case TreasureChest: srcX = 325; srcY = 219; return true;
    case Tornado: srcX = 375; srcY = 219; return true;
    case FireballBonus: srcX = 0; srcY = 244; flip = true; return true;
    default: return false;
  }
}

cOrb::cOrb(Game& game) : game_(game) {}

cOrb::~cOrb() = default;

kwz::Ref<kwz::Bob> cOrb::MakeBob() {
  auto bob = kwz::CreateObject<kwz::Bob>("Bob");
  bob->Texture(game_.TextureCache->Texture(SpriteSheet));
  bob->Enabled(true);
  bob->OriginTopLeft(true);
  return bob;
}

// The last burn step turns the burn Bob off and sets the frame to 0. A later burn step counts the
// frame up again and makes this false, so ask right after Move, as MoveOrb does.
bool cOrb::HasBeenDestroyed() const { return destroyed_ && burnBob_ && !burnBob_->Enabled() && animFrame_ == 0; }

int32_t cOrb::PixelX() const { return kwz::CLng(orbBob_->X()); }
int32_t cOrb::PixelY() const { return kwz::CLng(orbBob_->Y()); }
int32_t cOrb::Alpha() const { return kwz::CLng(orbBob_->Alpha()); }
void cOrb::Alpha(int32_t value) { orbBob_->Alpha(static_cast<float>(value)); }

// Only other is tested for falling, and a burning orb still matches, so CheckMatches adds its own
// IsDestroyed test.
bool cOrb::MatchingTypes(const cOrb* other) const {
  return other != nullptr && !other->IsFalling() && other->OrbType() == orbType_;
}

bool cOrb::Equals(const cOrb& other) const {
  return positionX_ == other.positionX_ && positionY_ == other.positionY_ && PixelX() == other.PixelX() &&
         PixelY() == other.PixelY();
}

void cOrb::MakeOrbBob(int32_t Column, int32_t Row, const std::string& Key) {
  key_ = Key;
  positionX_ = Column;
  positionY_ = Row;
  fired_ = false;
  falling_ = false;
  animFrame_ = 0;
  orbBob_ = MakeBob();
  if (Column == -1 || Row == -1) {
    // A waiting orb: the next-orb panel fades it in and places it.
    orbBob_->X(30);
    orbBob_->Y(264);
    // The reduced size lasts until SetPosition sets the scale back to 1.
    orbBob_->Scaled(0.75f);
    orbBob_->Alpha(0);
  } else {
    // Column 9, row 2 gives X 24 * 9 + 158 = 374 and Y 450 - 24 * 2 = 402; higher rows have
    // smaller Y.
    orbBob_->X(static_cast<float>(CellPixelX(Column)));
    orbBob_->Y(static_cast<float>(CellPixelY(Row)));
    orbBob_->Alpha(235);
  }
}

void cOrb::Create_Orb(int32_t Column, int32_t Row, const std::string& Key, int32_t OrbType, int32_t Content,
                      int32_t Value) {
  MakeOrbBob(Column, Row, Key);
  orbType_ = OrbType;
  // A type outside 1..10 would index past the table, so such an orb gets no texture cell here.
  if (OrbType >= 1 && OrbType <= 10) {
    const OrbCell cell = OrbCells[static_cast<size_t>(OrbType)];
    orbBob_->TextureRect(cell.X, cell.Y, Cell, Cell);
  }
  if (OrbType == WhiteOrb) {
    bonusContent_ = Content;
    bonusValue_ = Value;
    orbBob_->Alpha(220);
  }
  if (OrbType == InvisibleOrb) orbBob_->Enabled(false);

  burnBob_ = MakeBob();
  burnBob_->Enabled(false);
  // The source row chosen here picks the burn strip for good: AnimateBurn works out a new X for
  // each frame but reads the row back from the Bob.
  if (OrbType == WhiteOrb) {
    burnBob_->SourceX(175);
    burnBob_->SourceY(194);
    burnBob_->Alpha(235);
  } else {
    burnBob_->SourceX(0);
    burnBob_->SourceY(219);
    burnBob_->Alpha(190);
  }

  // Other orb types keep a null content Bob, which is why Move and Destroy test it before use.
  bonusBob_.reset();
  if (OrbType == WhiteOrb) {
    bonusBob_ = MakeBob();
    int32_t x = 0, y = 0;
    bool flip = false;
    if (BonusCell(bonusContent_, x, y, flip)) {
      bonusBob_->TextureRect(x, y, Cell, Cell);
      if (flip) bonusBob_->Flip(true);
    }
    // Content and value travel with the Bob in data slots 1 and 2; Destroy adds the tick of the
    // break in slot 3.
    bonusBob_->Data(1, static_cast<float>(bonusContent_));
    bonusBob_->Data(2, static_cast<float>(bonusValue_));
    bonusBob_->X(orbBob_->X());
    bonusBob_->Y(orbBob_->Y());
  }
  fired_ = false;
  lastMoved_ = kwz::TickCount();
}

void cOrb::Create_Random_Orb(int32_t Column, int32_t Row, const std::string& Key, bool AllowFireball) {
  MakeOrbBob(Column, Row, Key);
  burnBob_ = MakeBob();
  burnBob_->Enabled(false);
  burnBob_->SourceX(0);
  burnBob_->SourceY(219);
  burnBob_->Alpha(235);
  bonusBob_.reset();

  // Each of the five colours has a band of 20 numbers. The fireball band, 101 to 110, can be
  // reached only with the higher upper bound.
  const int32_t v = game_.Engine->Lib()->GetNumber(1, AllowFireball ? 110 : 100);
  if (v <= 20) {
    orbType_ = BlueOrb;
  } else if (v <= 40) {
    orbType_ = GreenOrb;
  } else if (v <= 60) {
    orbType_ = FourthOrb;
  } else if (v <= 80) {
    orbType_ = RedOrb;
  } else if (v <= 100) {
    orbType_ = YellowOrb;
  } else {
    orbType_ = FireballOrb;
  }
  const OrbCell cell = OrbCells[static_cast<size_t>(orbType_)];
  orbBob_->TextureRect(cell.X, cell.Y, Cell, Cell);
  fired_ = false;
  lastMoved_ = kwz::TickCount();
}

void cOrb::Render() {
  orbBob_->Render();
  if (destroyed_) burnBob_->Render();
}

// Moves the pixels only; the cell in positionX_ and positionY_ stays as it was.
void cOrb::SetPosition(int32_t X, int32_t Y) {
  orbBob_->X(static_cast<float>(X));
  orbBob_->Y(static_cast<float>(Y));
  orbBob_->Scaled(1.0f);
}

// A second call restarts the burn from frame 0. The orb itself stays visible until AnimateBurn
// hides it.
void cOrb::Destroy() {
  destroyed_ = true;
  burnBob_->Enabled(true);
  burnBob_->X(orbBob_->X());
  burnBob_->Y(orbBob_->Y());
  animFrame_ = 0;
  animTick_ = kwz::TickCount();
  if (orbType_ == WhiteOrb && bonusBob_) {
    bonusBob_->Enabled(false);
    bonusBob_->Data(3, static_cast<float>(kwz::TickCount()));
  }
}

bool cOrb::Move(int32_t Interval) {
  if (orbType_ == FireballOrb) AnimateFireball();
  if (destroyed_) AnimateBurn();
  // Animation has already run above, so a slow Interval does not hold it back. However late the
  // call, one step is made and missed steps are not caught up.
  if (!Elapsed(lastMoved_, Interval)) return false;
  if (fired_ || falling_) {
    orbBob_->Y(orbBob_->Y() + 6);
    if (bonusBob_) bonusBob_->Y(bonusBob_->Y() + 6);
  } else {
    orbBob_->Y(orbBob_->Y() - 1);
    if (destroyed_) burnBob_->Y(burnBob_->Y() - 1);
    if (bonusBob_) bonusBob_->Y(bonusBob_->Y() - 1);
  }
  lastMoved_ = kwz::TickCount();
  return true;
}

void cOrb::Fire(int32_t Column) {
  fired_ = true;
  positionX_ = Column;
  const auto mossling = game_.SpriteList->Item("mossling");
  // With the mossling at X 356 over column 9, 356 + 18 is 374, the same as CellPixelX(9), so the
  // shot lines up with that column.
  orbBob_->X(mossling->X() + 18);
  orbBob_->Y(mossling->Y() + 84);
}

void cOrb::StopFalling(int32_t Y, int32_t Row) {
  falling_ = false;
  orbBob_->Y(static_cast<float>(Y));
  positionY_ = Row;
}

// Columns are not compared, so the caller must pass an orb of the same column. With other at Y 402
// and this orb at 380, d is 22 and the orb snaps to 378, exactly one cell higher.
bool cOrb::CheckCollision(const cOrb& other) {
  const int32_t d = other.PixelY() - PixelY();
  if (d <= -25 || d >= 25) return false;
  falling_ = false;
  orbBob_->Y(static_cast<float>(other.PixelY() - 24));
  positionY_ = other.PositionY() + 1;
  // Sharing the other orb's clock makes both rise in the same step and keeps the 24-pixel gap.
  lastMoved_ = other.LastMoved();
  return true;
}

void cOrb::AnimateFireball() {
  if (!Elapsed(animTick_, 20)) return;
  animFrame_ += 1;
  if (animFrame_ > 3) animFrame_ = 0;
  static constexpr std::array<int32_t, 4> frames{0, 25, 0, 50};
  // Only X changes; the row stays the one set from OrbCells. The sequence returns to cell 0
  // between the two other pictures.
  orbBob_->SourceX(frames[static_cast<size_t>(animFrame_)]);
  animTick_ = kwz::TickCount();
}

void cOrb::AnimateBurn() {
  if (!Elapsed(animTick_, 20)) return;
  animFrame_ += 1;
  int32_t srcX = 0;
  if (orbType_ == WhiteOrb) {
    if (animFrame_ > 9) {
      burnBob_->Enabled(false);
      animFrame_ = 0;
    }
    orbBob_->Enabled(false);
    // Frames 1 to 9 read X 225 to 425; the tenth step ends the animation.
    srcX = 200 + 25 * animFrame_;
  } else {
    if (animFrame_ > 12) {
      burnBob_->Enabled(false);
      animFrame_ = 0;
    }
    // The orb disappears halfway, when the burn picture already lies over it.
    if (animFrame_ == 6) orbBob_->Enabled(false);
    srcX = 25 * animFrame_;
  }
  burnBob_->TextureRect(srcX, burnBob_->SourceY(), Cell, Cell);
  animTick_ = kwz::TickCount();
}

}  // namespace vantorel
