// Moving sprites by steps, finding and counting sprites, measuring between two of them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteTables.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Tests run on ten sprites whose records are mostly filled in by hand, so each states exactly
// which fields a query looks at. Step tests read positions back from the table; search and count
// tests compare the returned index or number. The frame factor Delta is shared state as well as
// the sprite layer, and both are put back after each test.
class SpriteQueriesTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    State().Pi = 3.14159265358979;
    // At 1 a scaled step equals an unscaled one, so tests that care about the difference set their
    // own value.
    State().Delta = 1.0f;
    BuildTrigTables();
    BuildAngleTables();
    sprite = detail::MakeService<Sprite>();
    sprite->Init(10);
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    State().Delta = 1.0f;
  }
  SpriteRecord& R(int32_t i) { return SpriteLayer().SpriteTable[i]; }
  // Writing the fields directly avoids Activate and its reset, so a position, delay or other value
  // set earlier stays in place.
  void On(int32_t i, int32_t id1 = 0, int32_t id2 = 0) {
    R(i).Enabled = 1;
    R(i).ID1 = id1;
    R(i).ID2 = id2;
  }
  std::shared_ptr<Sprite> sprite;
};

// AddToPos shifts the anchor by the same step, 50 + 3 = 53 and 60 - 2 = 58. The limited and
// wrapped forms each move the sprite again, taking X from 13 to 16 to 19, but the anchor stays
// behind.
TEST_F(SpriteQueriesTest, AddToPosCarriesTheAnchorAndLimitDoesNot) {
  R(1).X = 10;
  R(1).Y = 20;
  R(1).AnchorX = 50;
  R(1).AnchorY = 60;
  sprite->AddToPos(1, 3, -2);
  EXPECT_EQ(R(1).X, 13.0f);
  EXPECT_EQ(R(1).Y, 18.0f);
  EXPECT_EQ(R(1).AnchorX, 53.0f);
  EXPECT_EQ(R(1).AnchorY, 58.0f);

  sprite->AddToPosLimit(1, 3, -2, 0, 0, 100, 100);
  sprite->AddToPosWrap(1, 3, -2, 0, 0, 100, 100);
  EXPECT_EQ(R(1).X, 19.0f);
  EXPECT_EQ(R(1).Y, 14.0f);
  EXPECT_EQ(R(1).AnchorX, 53.0f);
  EXPECT_EQ(R(1).AnchorY, 58.0f);

  // XAdd and YAdd always scale by Delta and leave the anchor.
  State().Delta = 4;
  sprite->XAdd(1, 0.5f);
  sprite->YAdd(1, -1);
  EXPECT_EQ(R(1).X, 21.0f);
  EXPECT_EQ(R(1).Y, 10.0f);
  EXPECT_EQ(R(1).AnchorX, 53.0f);
}

TEST_F(SpriteQueriesTest, WithDeltaScalesTheStep) {
  State().Delta = 20;
  sprite->AddToPos(1, 0.5f, 0, true);
  EXPECT_EQ(R(1).X, 10.0f);
  // Without the flag the raw 0.5 is added, even though Delta is still 20.
  sprite->AddToPos(1, 0.5f, 0);
  EXPECT_EQ(R(1).X, 10.5f);
  sprite->AddToPosLimit(2, 0.5f, 0.25f, 0, 0, 100, 100, true);
  EXPECT_EQ(R(2).X, 10.0f);
  EXPECT_EQ(R(2).Y, 5.0f);
  // The range form scales too, 1 * 20 = 20, and carries the anchor along as AddToPos does.
  sprite->AddToPosRange(3, 4, 0, 1, true);
  EXPECT_EQ(R(4).Y, 20.0f);
  EXPECT_EQ(R(4).AnchorY, 20.0f);
}

// Wrapping drops the overshoot: 99 + 5 lands on 0, not 4, and 1 - 5 lands on 100. A position
// exactly on a bound is still inside, so 100 with no step stays at 100 in both forms.
TEST_F(SpriteQueriesTest, LimitClampsAndWrapLandsOnTheOtherBound) {
  struct Case {
    bool wrap;
    float start, step, expected;
  };
  const Case cases[] = {
      {false, 98, 5, 100},  {false, 100, 0, 100}, {false, 2, -5, 0},   {false, 0, 0, 0},
      {false, 50, 5, 55},   {true, 99, 5, 0},     {true, 1, -5, 100},  {true, 100, 0, 100},
      {true, 0, 0, 0},      {true, 50, -5, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wrap ? "wrap " : "limit ") + std::to_string(c.start) + " + " +
                 std::to_string(c.step));
    // The same rule on both axes, for one sprite and for a range.
    R(1).X = R(1).Y = R(2).X = R(2).Y = R(3).X = R(3).Y = c.start;
    if (c.wrap) {
      sprite->AddToPosWrap(1, c.step, c.step, 0, 0, 100, 100);
      sprite->AddToPosWrapRange(2, 3, c.step, c.step, 0, 0, 100, 100);
    } else {
      sprite->AddToPosLimit(1, c.step, c.step, 0, 0, 100, 100);
      sprite->AddToPosLimitRange(2, 3, c.step, c.step, 0, 0, 100, 100);
    }
    for (int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(R(i).X, c.expected);
      EXPECT_EQ(R(i).Y, c.expected);
    }
  }
  // The bounds come XMin, YMin, XMax, YMax.
  R(1).X = 500;
  R(1).Y = 500;
  sprite->AddToPosLimit(1, 0, 0, 0, 0, 10, 20);
  EXPECT_EQ(R(1).X, 10.0f);
  EXPECT_EQ(R(1).Y, 20.0f);
}

// Ranges ignore the on flag: sprite 3 is on, 2 and 4 are off, and all three move. Both ends are
// included, while neighbours 1 and 5 stay put.
TEST_F(SpriteQueriesTest, RangesMoveOnAndOffSpritesAndCheckTheirBounds) {
  On(3);
  sprite->AddToPosRange(2, 4, 1, 1);
  for (int32_t i = 2; i <= 4; ++i) EXPECT_EQ(R(i).X, 1.0f);
  EXPECT_EQ(R(1).X, 0.0f);
  EXPECT_EQ(R(5).X, 0.0f);
  sprite->AddToPosRange(4, 2, 1, 1);  // empty
  EXPECT_EQ(R(3).X, 1.0f);
  // A range reaching past the table raises before moving any sprite.
  EXPECT_EQ(RaisedNumber([&] { sprite->AddToPosRange(8, 11, 1, 1); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { sprite->AddToPosLimitRange(0, 2, 1, 1, 0, 0, 9, 9); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { sprite->AddToPosWrapRange(9, INT_MAX, 1, 1, 0, 0, 9, 9); }),
            err::SubscriptOutOfRange);
  EXPECT_EQ(R(8).X, 0.0f);
  EXPECT_EQ(R(2).X, 1.0f);
  EXPECT_EQ(R(9).X, 0.0f);
}

// A sprite is available when it is off and has no delay pending, and the lowest matching index
// wins. Zero is the answer when none fits.
TEST_F(SpriteQueriesTest, AvailableSkipsOnAndDelayedSpritesAndFiltersIDs) {
  R(1).Delay = 300;  // off, but coming on by itself
  On(2);
  EXPECT_EQ(sprite->Get1Available(), 3);

  R(4).ID1 = 5;
  R(4).ID2 = 9;
  R(6).ID1 = 5;
  R(7).ID2 = 2;
  struct Case {
    int32_t id1, id2, expected;
  };
  // Any negative ID means no filter, so -7 and -3 still find sprite 3. Zero is a real value to
  // match: asking for 5 and 0 skips sprite 4, whose ID2 is 9, and finds 6.
  for (const Case c : {Case{5, -1, 4}, Case{5, 9, 4}, Case{5, 0, 6}, Case{-1, 2, 7}, Case{-7, -3, 3},
                       Case{0, 0, 3}, Case{8, -1, 0}, Case{5, 2, 0}}) {
    SCOPED_TRACE(std::to_string(c.id1) + "/" + std::to_string(c.id2));
    EXPECT_EQ(sprite->Get1Available(c.id1, c.id2), c.expected);
  }
  EXPECT_EQ(sprite->Get1AvailableRange(5, 10, 5), 6);
  // Sprite 1 is waiting on its delay and sprite 2 is on, so this range has nothing to offer.
  EXPECT_EQ(sprite->Get1AvailableRange(1, 2), 0);
  EXPECT_EQ(sprite->Get1AvailableRange(3, 2), 0);
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->Get1AvailableRange(9, 11); }), err::SubscriptOutOfRange);

  for (int32_t i = 1; i <= 10; ++i) On(i);
  EXPECT_EQ(sprite->Get1Available(), 0);
  // Sprite 1 was on a moment ago; initialising again hands it back as off and available.
  sprite->Init(1);
  EXPECT_EQ(sprite->Get1Available(), 1);
}

TEST_F(SpriteQueriesTest, RandomOnMakesOneDrawAndNeverAnswersOutsideItsRange) {
  On(4, 1, 2);
  // The fixed seed makes the run repeatable. Sprite 4 is the only one on among ten, so 2000 draws
  // should hit it about 200 times; redrawing after a miss would push the count far past the upper
  // limit.
  SeedRandom(99);
  int32_t hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = sprite->Get1OnRandomRange(1, 10);
    ASSERT_TRUE(r == 0 || r == 4) << r;
    hits += r == 4;
  }
  EXPECT_GT(hits, 140);  // about one call in ten
  EXPECT_LT(hits, 260);

  // The filters apply to the one sprite drawn.
  EXPECT_EQ(sprite->Get1OnRandomRange(4, 4), 4);
  EXPECT_EQ(sprite->Get1OnRandomRange(4, 4, 1, 2), 4);
  EXPECT_EQ(sprite->Get1OnRandomRange(4, 4, 3), 0);
  EXPECT_EQ(sprite->Get1OnRandomRange(4, 4, -1, 3), 0);
  EXPECT_EQ(sprite->Get1OnRandomRange(5, 5), 0);
  // A reversed range is empty: it must not hand back sprite 4 from beside it.
  On(5);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sprite->Get1OnRandomRange(5, 4), 0);
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->Get1OnRandomRange(1, 11); }), err::SubscriptOutOfRange);
}

// Equal sizes make the offset between centres the same as between corners, (30, 40), which is 50
// long. Scaling either sprite must not shift its centre for this purpose.
TEST_F(SpriteQueriesTest, DistanceAndAngleUseUnscaledCentres) {
  sprite->Activate(1, 0, 0, 1, 0, 0, 0, 0, 32, 32);
  sprite->Activate(2, 30, 40, 1, 0, 0, 0, 0, 32, 32);
  EXPECT_FLOAT_EQ(sprite->GetDistanceBetweenSprites(1, 2), 50.0f);
  sprite->Scaled(2, 3);
  sprite->XScaled(1, 0.5f);
  EXPECT_FLOAT_EQ(sprite->GetDistanceBetweenSprites(1, 2), 50.0f);

  // A centred sprite's position is its centre: (16, 16) is sprite 1's.
  sprite->Activate(3, 16, 16, 1, 0, 0, 0, 0, 8, 8, false);
  struct Case {
    float x, y, angle;
  };
  // Each point is 84 away from (16, 16) along one axis. Angles grow clockwise from straight up, so
  // right is 90 and below is 180, and straight up is reported as 360 rather than 0.
  for (const Case c : {Case{16, 100, 180}, Case{16, -68, 360}, Case{100, 16, 90}, Case{-68, 16, 270}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    sprite->SetXY(3, c.x, c.y);
    EXPECT_EQ(sprite->GetAngleBetweenSprites(1, 3), c.angle);
    EXPECT_FLOAT_EQ(sprite->GetDistanceBetweenSprites(1, 3), 84.0f);
  }
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->GetDistanceBetweenSprites(1, 11); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->GetAngleBetweenSprites(0, 1); }), err::SubscriptOutOfRange);
}

// Here -1 is an ordinary ID, unlike in the availability search where it matches everything. Asking
// for ID1 0 gives 0 although the unused sprites hold that value, because they are off.
TEST_F(SpriteQueriesTest, CountsMatchIDsExactly) {
  On(1, -1, 3);
  On(2, -1, 0);
  On(5, 4, 3);
  R(6).ID1 = -1;  // off: never counted
  R(6).ID2 = 3;
  EXPECT_EQ(sprite->GetInitializedTotal(), 10);
  EXPECT_EQ(sprite->GetHowManyOn(), 3);
  EXPECT_EQ(sprite->GetHowManyOnWithID1(-1), 2);
  EXPECT_EQ(sprite->GetHowManyOnWithID1(4), 1);
  EXPECT_EQ(sprite->GetHowManyOnWithID1(0), 0);
  EXPECT_EQ(sprite->GetHowManyOnWithID2(3), 2);
  EXPECT_EQ(sprite->GetHowManyOnWithID2(-1), 0);
}

// For an empty range, such as 3 to 2, any is false and all is true, since no sprite contradicts
// it. With the delay option a sprite that is off but waiting counts as on, which is why 1 to 3
// passes only then.
TEST_F(SpriteQueriesTest, AnyAndAllOfARange) {
  struct Case {
    int32_t start, end;
    bool withDelay, any, all;
  };
  // Sprites 1 and 2 on, 3 off but delayed, 4 and 5 off.
  On(1);
  On(2);
  R(3).Delay = 50;
  const Case cases[] = {
      {1, 2, false, true, true},   {1, 3, false, true, false}, {1, 3, true, true, true},
      {3, 5, false, false, false}, {3, 5, true, true, false},  {4, 5, true, false, false},
      {3, 2, false, false, true},  {3, 2, true, false, true},  {10, 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + (c.withDelay ? " delay" : ""));
    EXPECT_EQ(sprite->IsAnyOfTheseOn(c.start, c.end, c.withDelay), c.any);
    EXPECT_EQ(sprite->IsAllOfTheseOn(c.start, c.end, c.withDelay), c.all);
  }
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->IsAnyOfTheseOn(5, 11); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { (void)sprite->IsAllOfTheseOn(0, 1); }), err::SubscriptOutOfRange);
}

TEST_F(SpriteQueriesTest, TurnOffAllPassesItsOptionsToEverySprite) {
  for (int32_t i = 1; i <= 10; ++i) {
    On(i);
    // Each sprite gets a non-zero delay of its own, so the delay-aware check below can count all
    // ten as on after they are switched off.
    R(i).Delay = i;
    R(i).ParticleStyle = 2;
  }
  sprite->TurnOffAll(false, false);
  EXPECT_EQ(sprite->GetHowManyOn(), 0);
  EXPECT_EQ(R(10).Delay, 10);
  EXPECT_EQ(R(10).ParticleStyle, 2.0f);
  EXPECT_TRUE(sprite->IsAllOfTheseOn(1, 10, true));  // all still coming back
  // Every sprite is already off at this point, so the second call must still visit them to clear
  // their delays and emitters.
  sprite->TurnOffAll();
  for (int32_t i = 1; i <= 10; ++i) {
    EXPECT_EQ(R(i).Delay, 0);
    EXPECT_EQ(R(i).ParticleStyle, 0.0f);
  }
  EXPECT_FALSE(sprite->IsAnyOfTheseOn(1, 10, true));
}

}  // namespace
}  // namespace kwz
