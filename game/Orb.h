#pragma once
// cOrb: one orb of the board game. It owns its three Bobs (the orb, its burn or break
// animation, and a white orb's content), its movement step, the snap rule that stops it
// on another orb, and its burn animation. Where it is kept and what a landing means is
// the play state's business.
#include <cstdint>
#include <string>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

// Orb types.
enum OrbKind : int32_t {
  RedOrb = 1,
  BlueOrb = 2,
  GreenOrb = 3,
  FourthOrb = 4,
  YellowOrb = 5,
  FireballOrb = 6,
  BlackOrb = 7,
  FixedOrb = 8,
  WhiteOrb = 9,
  InvisibleOrb = 10,
};

inline bool IsColourOrb(int32_t type) { return type >= RedOrb && type <= YellowOrb; }

// White-orb contents.
enum BonusKind : int32_t { TreasureChest = 1, FireballBonus = 2, Tornado = 3 };

// The cell of a white orb's content in "sprites.png" (24 x 24); false for an unknown content.
bool BonusCell(int32_t content, int32_t& srcX, int32_t& srcY, bool& flip);

class cOrb {
 public:
  explicit cOrb(Game& game);
  ~cOrb();
  cOrb(const cOrb&) = delete;
  cOrb& operator=(const cOrb&) = delete;

  kwz::Ref<kwz::Bob> BonusBob() const { return bonusBob_; }
  kwz::Ref<kwz::Bob> OrbBob() const { return orbBob_; }
  int32_t OrbType() const { return orbType_; }
  const std::string& Key() const { return key_; }
  // The burn has run to its end.
  bool HasBeenDestroyed() const;
  // The burn has started.
  bool IsDestroyed() const { return destroyed_; }
  uint32_t LastMoved() const { return lastMoved_; }
  void LastMoved(uint32_t value) { lastMoved_ = value; }
  int32_t PositionX() const { return positionX_; }
  int32_t PositionY() const { return positionY_; }
  int32_t PixelX() const;
  int32_t PixelY() const;
  bool IsFired() const { return fired_; }
  bool IsFalling() const { return falling_; }
  int32_t Alpha() const;
  void Alpha(int32_t value);
  void ChangeKey(const std::string& NewKey) { key_ = NewKey; }
  // other exists, is not falling and has this orb's type.
  bool MatchingTypes(const cOrb* other) const;
  // Same cell and same pixel place.
  bool Equals(const cOrb& other) const;
  // A colour orb (or, with AllowFireball, a fireball) drawn from the engine's random
  // sequence as it stands: no reseeding, so orbs made in one go differ.
  void Create_Random_Orb(int32_t Column, int32_t Row, const std::string& Key, bool AllowFireball);
  void Create_Orb(int32_t Column, int32_t Row, const std::string& Key, int32_t OrbType, int32_t Content,
                  int32_t Value);
  void Render();
  void SetPosition(int32_t X, int32_t Y);
  void Destroy();
  // One movement step once more than Interval ms have passed since the last; true when
  // a step was made.
  bool Move(int32_t Interval);
  void Fire(int32_t Column);
  void StopFire() { fired_ = false; }
  void Fall() { falling_ = true; }
  void StopFalling(int32_t Y, int32_t Row);
  // The snap rule: less than 25 pixels from other puts this orb one cell above it.
  bool CheckCollision(const cOrb& other);

  int32_t BonusContent() const { return bonusContent_; }
  int32_t AnimFrame() const { return animFrame_; }

 private:
  // Steps 1 to 3 of making an orb: key, cell and the orb's Bob.
  void MakeOrbBob(int32_t Column, int32_t Row, const std::string& Key);
  kwz::Ref<kwz::Bob> MakeBob();
  void AnimateFireball();
  void AnimateBurn();

  Game& game_;
  kwz::Ref<kwz::Bob> orbBob_;
  kwz::Ref<kwz::Bob> burnBob_;
  kwz::Ref<kwz::Bob> bonusBob_;
  std::string key_;
  int32_t positionX_ = 0;
  int32_t positionY_ = 0;
  int32_t orbType_ = 0;
  bool fired_ = false;
  bool falling_ = false;
  bool destroyed_ = false;
  int32_t bonusValue_ = 0;
  int32_t bonusContent_ = 0;
  uint32_t animTick_ = 0;
  int32_t animFrame_ = 0;
  uint32_t lastMoved_ = 0;
};

// Board geometry: the pixel place of a cell's orb.
inline int32_t CellPixelX(int32_t column) { return 24 * column + 158; }
inline int32_t CellPixelY(int32_t row) { return 450 - 24 * row; }

}  // namespace vantorel
