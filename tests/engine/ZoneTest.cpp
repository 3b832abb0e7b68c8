// Zones: the table Init builds, the shapes the setters keep, the checks at their edges,
// the scan order and moving.
#include <gtest/gtest.h>

#include <cstdint>

#include <kwz210/Sprite.h>
#include <kwz210/Zone.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"

namespace kwz {
namespace {

using test::RaisedNumber;

class ZoneTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    savedDelta = State().Delta;
    zone = detail::MakeService<Zone>();
    zone->Init(5);
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    State().Delta = savedDelta;
  }
  std::shared_ptr<Zone> zone;
  float savedDelta = 0;
};

void ExpectInfo(const KWZZoneInfo& z, float x, float y, float w, float h, float r, bool enabled, int32_t type) {
  EXPECT_FLOAT_EQ(z.X, x);
  EXPECT_FLOAT_EQ(z.Y, y);
  EXPECT_FLOAT_EQ(z.Width, w);
  EXPECT_FLOAT_EQ(z.Height, h);
  EXPECT_FLOAT_EQ(z.Radius, r);
  EXPECT_EQ(z.Enabled, enabled);
  EXPECT_EQ(z.Type, type);
}

TEST_F(ZoneTest, FreshZonesAreOffCirclesOfRadiusZeroAndHitNothing) {
  EXPECT_EQ(SpriteLayer().TotalZones(), 5);
  for (int32_t i = 0; i <= 5; ++i) ExpectInfo(zone->GetInfo(i), 0, 0, 0, 0, 0, false, 0);
  EXPECT_EQ(zone->CheckBox(-100, -100, 200, 200), 0);
  EXPECT_EQ(zone->CheckCircle(0, 0, 1000), 0);
  // A second Init discards the zones set before it.
  zone->SetAsBox(2, 0, 0, 10, 10);
  zone->Init(3);
  EXPECT_EQ(SpriteLayer().TotalZones(), 3);
  ExpectInfo(zone->GetInfo(2), 0, 0, 0, 0, 0, false, 0);
  EXPECT_EQ(zone->CheckBox(0, 0, 10, 10), 0);
}

TEST_F(ZoneTest, BoxZoneCoversWholePixelsFromItsCorner) {
  zone->SetAsBox(3, 0, 0, 10, 10);
  EXPECT_EQ(zone->GetType(3), 1);
  EXPECT_EQ(zone->CheckBox(9, 9, 5, 5), 3);
  EXPECT_EQ(zone->CheckBox(10, 0, 5, 5), 0);
  EXPECT_EQ(zone->CheckBox(0, -5, 5, 5), 0);
  EXPECT_EQ(zone->CheckBox(-4, -4, 5, 5), 3);
  // A circle meets the box when the box's nearest point lies strictly inside it.
  EXPECT_EQ(zone->CheckCircle(-5, 5, 5), 0);
  EXPECT_EQ(zone->CheckCircle(-4.5f, 5, 5), 3);
  EXPECT_EQ(zone->CheckCircle(14.5f, 5, 5), 3);  // the far edge counts at X + Width
  EXPECT_EQ(zone->CheckCircle(5, 5, 0), 0);     // a point inside needs a radius above 0
  EXPECT_EQ(zone->CheckCircle(5, 5, 0.01f), 3);
}

TEST_F(ZoneTest, CircleZoneCountsTouchingCirclesButNotTouchingBoxes) {
  zone->SetAsCircle(1, 0, 0, 10);
  EXPECT_EQ(zone->GetType(1), 0);
  EXPECT_EQ(zone->CheckCircle(20, 0, 10), 1);
  EXPECT_EQ(zone->CheckCircle(20.01f, 0, 10), 0);
  EXPECT_EQ(zone->CheckBox(10, -5, 5, 10), 0);  // nearest point exactly 10 away
  EXPECT_EQ(zone->CheckBox(9.5f, -5, 5, 10), 1);
  EXPECT_EQ(zone->CheckBox(-20, -20, 40, 40), 1);  // the box holds the whole circle
}

TEST_F(ZoneTest, LowestEnabledZoneThatIsHitWins) {
  zone->SetAsCircle(4, 50, 50, 3);
  zone->SetAsBox(2, 40, 40, 20, 20);
  zone->SetAsBox(5, 0, 0, 100, 100);
  EXPECT_EQ(zone->CheckCircle(50, 50, 1), 2);
  EXPECT_EQ(zone->CheckBox(50, 50, 1, 1), 2);

  zone->Enabled(2, false);
  EXPECT_FALSE(zone->Enabled(2));
  EXPECT_EQ(zone->CheckCircle(50, 50, 1), 4);
  ExpectInfo(zone->GetInfo(2), 40, 40, 20, 20, 0, false, 1);  // hidden, shape kept
  zone->Enabled(4, false);
  EXPECT_EQ(zone->CheckBox(50, 50, 1, 1), 5);
  zone->Enabled(5, false);
  EXPECT_EQ(zone->CheckBox(50, 50, 1, 1), 0);
  // Setting a shape switches a zone on again.
  zone->SetAsCircle(4, 50, 50, 3);
  EXPECT_TRUE(zone->Enabled(4));
  EXPECT_EQ(zone->CheckCircle(50, 50, 1), 4);
  zone->Enabled(2, true);
  EXPECT_EQ(zone->CheckCircle(50, 50, 1), 2);
}

TEST_F(ZoneTest, SettersKeepTheFieldsOfTheOtherShape) {
  zone->SetAsCircle(1, 1, 2, 7);
  zone->SetAsBox(1, 3, 4, 10, 20);
  ExpectInfo(zone->GetInfo(1), 3, 4, 10, 20, 7, true, 1);
  zone->SetAsCircle(1, 5, 6, 8);
  ExpectInfo(zone->GetInfo(1), 5, 6, 10, 20, 8, true, 0);
}

TEST_F(ZoneTest, ZoneZeroIsNeverReportedNorMovedByMoveAll) {
  zone->SetAsBox(0, 0, 0, 10, 10);
  EXPECT_EQ(zone->CheckBox(0, 0, 10, 10), 0);
  zone->MoveAll(5, 5);
  ExpectInfo(zone->GetInfo(0), 0, 0, 10, 10, 0, true, 1);
  zone->Move(0, 5, -5);
  ExpectInfo(zone->GetInfo(0), 5, -5, 10, 10, 0, true, 1);
}

TEST_F(ZoneTest, MovingAddsTheStepTimesDeltaWhenAsked) {
  State().Delta = 2.5f;
  zone->SetAsBox(1, 10, 10, 4, 4);
  zone->SetAsCircle(3, 0, 0, 4);
  zone->Enabled(3, false);
  zone->Move(1, 2, -4);
  ExpectInfo(zone->GetInfo(1), 12, 6, 4, 4, 0, true, 1);
  zone->Move(1, 2, -4, true);
  ExpectInfo(zone->GetInfo(1), 17, -4, 4, 4, 0, true, 1);
  // MoveAll moves zones that are off too.
  zone->MoveAll(1, 1, true);
  ExpectInfo(zone->GetInfo(1), 19.5f, -1.5f, 4, 4, 0, true, 1);
  ExpectInfo(zone->GetInfo(3), 2.5f, 2.5f, 0, 0, 4, false, 0);
  ExpectInfo(zone->GetInfo(5), 2.5f, 2.5f, 0, 0, 0, false, 0);
  zone->MoveAll(-1, 0);
  ExpectInfo(zone->GetInfo(3), 1.5f, 2.5f, 0, 0, 4, false, 0);
}

TEST_F(ZoneTest, ZonesOutsideTheTableRaiseErrorNine) {
  EXPECT_EQ(RaisedNumber([&] { zone->SetAsBox(6, 0, 0, 1, 1); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->SetAsCircle(-1, 0, 0, 1); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->Enabled(6); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->Enabled(6, true); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->GetType(6); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->GetInfo(6); }), 9);
  EXPECT_EQ(RaisedNumber([&] { zone->Move(6, 1, 1); }), 9);

  // A bad count leaves the table as it was.
  zone->SetAsBox(2, 0, 0, 10, 10);
  EXPECT_EQ(RaisedNumber([&] { zone->Init(-1); }), 5);
  EXPECT_EQ(RaisedNumber([&] { zone->Init(INT32_MAX); }), 5);
  EXPECT_EQ(zone->CheckBox(0, 0, 1, 1), 2);

  // Init(0) keeps zone 0 alone; the checks find nothing.
  zone->Init(0);
  zone->SetAsBox(0, 0, 0, 10, 10);
  EXPECT_EQ(zone->CheckBox(0, 0, 1, 1), 0);
  EXPECT_EQ(RaisedNumber([&] { zone->GetInfo(1); }), 9);

  // Before any Init there is no table: a zone raises, the scans find nothing.
  SpriteLayer() = SpriteState{};
  EXPECT_EQ(RaisedNumber([&] { zone->GetInfo(0); }), 9);
  EXPECT_EQ(zone->CheckCircle(0, 0, 1), 0);
}

TEST_F(ZoneTest, SpriteInitKeepsTheZones) {
  zone->SetAsBox(1, 0, 0, 10, 10);
  detail::MakeService<Sprite>()->Init(3);
  EXPECT_EQ(zone->CheckBox(0, 0, 1, 1), 1);
}

}  // namespace
}  // namespace kwz
