// The starfield: how Init lays the stars out, how each drawing member moves, respawns,
// spins and draws them, and the accessors.
#include <cmath>

#include <kwz210/Starfield.h>
#include "engine/MapDrawFixture.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

using platform::RecordedDraw;

// Checks a field of stars by fixing single stars to known values and comparing them, and the
// recorded quads, after a drawing call. InitField builds the table with the places and frames that
// Init picks, so a test first overwrites the fields it depends on through Star(i). A drawing call
// then moves the stars by direction, Speed and Delta and draws the table, so that draw 0 belongs
// to star 1.
class StarfieldTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    stars = detail::MakeService<Starfield>();
  }
  // 9 x 7 frames from (2, 3) of slot 1, four of them, in a 100 x 50 box.
  void InitField(int32_t total20 = 1, bool rgb = false, bool rotate = false) {
    stars->Init(1, 2, 3, 9, 7, 4, total20, 0, 0, 100.4f, 49.5f, rgb, rotate);
  }
  StarRecord& Star(int32_t i) { return MapLayer().Backgrounds.Stars.StarTable[i]; }
  std::shared_ptr<Starfield> stars;
};

TEST_F(StarfieldTest, InitMakesTwentyStarsAGroupRisingInSpeedAndSize) {
  // A group count of 0 or below is taken as 1, hence 20 stars.
  for (auto [groups, total] : {std::pair{0, 20}, {-5, 20}, {3, 60}}) {
    const uint32_t before = TickCount();
    InitField(groups);
    EXPECT_EQ(stars->Total(), total);
    EXPECT_GE(TickCount() - before, static_cast<uint32_t>(total));  // a millisecond a star
  }
  InitField(1);
  EXPECT_EQ(MapLayer().Backgrounds.Stars.XMax, 100);  // rounded to nearest
  EXPECT_EQ(MapLayer().Backgrounds.Stars.YMax, 50);   // halves to even
  EXPECT_FLOAT_EQ(stars->Speed(1), 0.02f);
  EXPECT_FLOAT_EQ(stars->Scaled(1), 0.5f);
  EXPECT_FLOAT_EQ(stars->Speed(20), 0.039f);
  // The ends fit even steps from star to star: 0.02 + 19 x 0.001 = 0.039 and 0.5 + 19 x 0.07625 =
  // 1.94875.
  EXPECT_FLOAT_EQ(stars->Scaled(20), 1.94875f);
  for (int32_t i = 1; i <= 20; ++i) {
    const StarRecord& s = Star(i);
    EXPECT_EQ(s.X, std::floor(s.X));
    EXPECT_GE(s.X, 0);
    EXPECT_LE(s.X, 100);
    EXPECT_LE(s.Y, 50);
    EXPECT_GE(s.Frame, 0);
    EXPECT_LE(s.Frame, 3);
    EXPECT_EQ(s.Color, -1);  // white, opaque, without random tints
    EXPECT_EQ(s.Rotation, 0);
    EXPECT_EQ(stars->Alpha(i), 255);
  }
  EXPECT_EQ(test::RaisedNumber([&] { stars->X(21); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { stars->Configure(0, 1); }), 9);
}

TEST_F(StarfieldTest, RenderMovesCentresAndDrawsEveryStarInTableOrder) {
  InitField();
  StarRecord& s = Star(1);
  s.X = 50;
  s.Y = 20;
  s.Frame = 2;
  s.Scaled = 1.5f;  // 13.5 rounds to 14 wide, 10.5 to 10 tall
  State().Delta = 10;
  stars->Render(0.5f, 0);
  EXPECT_FLOAT_EQ(s.X, 50.1f);  // 0.5 x 0.02 x 10
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 20u);
  const RecordedDraw& d = draws[0];
  EXPECT_EQ(d.Quad.Texture, SlotTexture(1));
  // Frames lie 10 apart, the width of 9 plus a gap of 1, so frame 2 starts 20 to the right of the
  // first.
  EXPECT_EQ(d.Quad.Source.Left, 2 + 10 * 2);
  EXPECT_EQ(d.Quad.Source.Top, 3);
  EXPECT_EQ(d.Quad.Source.Right, 2 + 20 + 9);
  EXPECT_EQ(d.Quad.Source.Bottom, 10);
  EXPECT_EQ(d.Quad.ScaleX, 1.5f);
  EXPECT_EQ(d.Quad.ScaleY, 1.5f);
  EXPECT_EQ(d.Quad.CenterX, 6);  // (9 \ 2) x 1.5
  EXPECT_EQ(d.Quad.CenterY, 4.5f);
  EXPECT_EQ(d.Quad.X, 50 - 7);
  EXPECT_EQ(d.Quad.Y, 20 - 5);
  EXPECT_EQ(d.Quad.Angle, State().RadianTable[0]);
  EXPECT_EQ(d.Quad.Color, 0xFFFFFFFFu);
  EXPECT_EQ(d.Blend, platform::BlendMode::Normal);
  EXPECT_EQ(draws[19].Quad.ScaleX, Star(20).Scaled);
}

TEST_F(StarfieldTest, StarsLeavingTheBoxComeBackAtTheOppositeEdge) {
  InitField();
  StarRecord& s = Star(1);
  // Delta is 1 here, so with Speed 1 a direction of 1 moves the star one pixel.
  s.Speed = 1;
  s.X = 99.5f;
  s.Y = 10;
  stars->Render(1, 0);  // 100.5 passes XMax
  // The overshoot of 0.5 is dropped, and the other coordinate is picked anew as a whole number
  // within the box.
  EXPECT_EQ(s.X, 0);
  EXPECT_GE(s.Y, 0);
  EXPECT_LE(s.Y, 50);
  EXPECT_EQ(s.Y, std::floor(s.Y));
  s.X = 99;
  stars->Render(1, 0);  // exactly on XMax stays
  EXPECT_EQ(s.X, 100);
  s.Y = 0.5f;
  stars->Render(0, -1);  // below YMin: onto YMax with a new X
  EXPECT_EQ(s.Y, 50);
  EXPECT_EQ(s.X, std::floor(s.X));
  s.X = 0;
  stars->Render(-1, 0);
  EXPECT_EQ(s.X, 100);
}

TEST_F(StarfieldTest, SpinWrapsAtItsEnds) {
  InitField();
  State().Delta = 10;
  stars->Configure(1, 255, 0.1f);
  stars->Configure(2, 255, -0.1f);
  // The spin adds 0.1 x 10 = 1 degree: 358.5 becomes 359.5 and wraps to 0, while star 2 goes from
  // 0.5 to -0.5 and wraps to 359.
  Star(1).Rotation = 358.5f;
  Star(2).Rotation = 0.5f;
  const float x = Star(1).X;
  stars->Render(0, 0);
  EXPECT_EQ(Star(1).X, x);
  EXPECT_EQ(Star(1).Rotation, 0);  // 359.5 is above 359
  EXPECT_EQ(Star(2).Rotation, 359);
  EXPECT_EQ(Star(3).Rotation, 0);  // no spin
  const auto draws = TakeDraws();
  EXPECT_EQ(draws.size(), 20u);
  // The quad already has the angle after the wrap, so a star turns before it is drawn.
  EXPECT_EQ(draws[1].Quad.Angle, State().RadianTable[359]);
  stars->Render(0, 0);
  EXPECT_FLOAT_EQ(Star(1).Rotation, 1);
}

TEST_F(StarfieldTest, StretchedStarsMoveAlongTheAngleAndTurnToIt) {
  InitField();
  StarRecord& s = Star(1);
  s.X = 40;
  s.Y = 20;
  s.Scaled = 1;
  State().Delta = 10;
  stars->RenderStretchAngle(90, 1, 3);
  EXPECT_NEAR(s.X, 40.2f, 1e-5);  // right by Speed x Delta
  EXPECT_NEAR(s.Y, 20, 1e-5);
  // The call leaves its velocity in the shared State(), where positive Y points down.
  EXPECT_NEAR(State().DirectionX, 1, 1e-6);
  EXPECT_NEAR(State().DirectionY, 0, 1e-6);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 20u);
  EXPECT_EQ(draws[0].Quad.ScaleX, 1);
  EXPECT_EQ(draws[0].Quad.ScaleY, 3);
  EXPECT_EQ(draws[0].Quad.CenterX, 4);
  EXPECT_EQ(draws[0].Quad.CenterY, 9);  // (7 \ 2) x 3
  EXPECT_EQ(draws[0].Quad.X, 40 - 4);   // Round(9) \ 2
  EXPECT_EQ(draws[0].Quad.Y, 20 - 10);  // Round(21) \ 2
  EXPECT_EQ(draws[0].Quad.Angle, State().RadianTable[90]);
  // Compass 0 moves up.
  stars->RenderStretchAngle(0, 2, 1);
  EXPECT_NEAR(State().DirectionY, -2, 1e-6);

  // A free velocity, the angle only turning the streaks.
  s.X = 40;
  s.Y = 20;
  s.Rotation = 33;
  // The star moves 0.5 x 0.02 x 10 = 0.1 down; its own Rotation of 33 is neither used for the
  // streak nor changed.
  stars->RenderStretchDirection(0, 0.5f, 180, 2);
  EXPECT_EQ(s.X, 40);
  EXPECT_FLOAT_EQ(s.Y, 20.1f);
  EXPECT_EQ(s.Rotation, 33);
  const auto streaks = TakeDraws();
  EXPECT_EQ(streaks.back().Quad.Angle, State().RadianTable[180]);
}

TEST_F(StarfieldTest, ConfigureRebuildsTheColourAndAlphaAloneDoesNot) {
  InitField();
  stars->Configure(3, 127.5f, 0);
  EXPECT_EQ(stars->Alpha(3), 128);
  EXPECT_EQ(static_cast<uint32_t>(Star(3).Color), 0x80FFFFFFu);
  // Setting Alpha stores 10, but Color keeps the 128, 0x80, from Configure.
  stars->Alpha(3, 10.4f);
  EXPECT_EQ(stars->Alpha(3), 10);
  EXPECT_EQ(static_cast<uint32_t>(Star(3).Color), 0x80FFFFFFu);
  // Tinted stars draw three parts from 90..255.
  InitField(1, true, true);
  for (int32_t i = 1; i <= 20; ++i) {
    // Unsigned, so that the shift brings down the alpha byte without copies of the sign bit.
    const auto c = static_cast<uint32_t>(Star(i).Color);
    EXPECT_EQ(c >> 24, 255u);
    for (int shift : {0, 8, 16}) EXPECT_GE((c >> shift) & 0xFF, 90u);
  }
  stars->Configure(1, 64);
  EXPECT_EQ(static_cast<uint32_t>(Star(1).Color) >> 24, 64u);
}

TEST_F(StarfieldTest, NothingIsDrawnBeforeInit) {
  // With an empty table the calls have no star to move or draw, and raise nothing.
  stars->Render(1, 1);
  stars->RenderStretchAngle(10, 1, 1);
  EXPECT_TRUE(TakeDraws().empty());
  EXPECT_EQ(stars->Total(), 0);
}

}  // namespace
}  // namespace kwz
