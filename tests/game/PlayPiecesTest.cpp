// The play state's pieces on their own: orbs, message digits, clouds, bonus texts.
#include "BonusText.h"
#include "Clouds.h"
#include "MessagePanel.h"
#include "PlayFixture.h"

namespace vantorel::test {
namespace {

// The pieces are built straight on the fixture's game, without a play state. Each test moves the
// virtual clock itself and calls the piece's own step or draw.
class PlayPiecesTest : public PlayFixture {
 protected:
  // The recorded draws' destinations and source rectangles since the last call.
  struct Drawn {
    float X, Y;
    int32_t Left, Top, Right, Bottom;
  };
  // Hands over the draws recorded so far and empties the recorder, so no draw is reported twice. A
  // test that counts draws calls it once first to drop earlier ones.
  std::vector<Drawn> TakeDraws() {
    std::vector<Drawn> out;
    for (const auto& d : recorder->draws) {
      out.push_back({d.Quad.X, d.Quad.Y, d.Quad.Source.Left, d.Quad.Source.Top, d.Quad.Source.Right,
                     d.Quad.Source.Bottom});
    }
    recorder->draws.clear();
    return out;
  }
  void SetUp() override {
    PlayFixture::SetUp();
    // Orbs find the Mossling in the sprite list when they are fired.
    auto mossling = kwz::CreateObject<kwz::Bob>("Bob");
    // 356 is the Mossling's place over column 9, where an orb's x is 374.
    mossling->X(356);
    mossling->Y(0);
    game->SpriteList->Add_Sprite(mossling, "mossling");
  }
};

// A fired orb moves down 6 pixels a step, as y grows downwards. A wait of 12 ms gives no step, 13
// ms moves it from 84 to 90, and 500 ms still gives one step, to 96, with no catching up.
TEST_F(PlayPiecesTest, OrbStepsOnceMoreThanItsIntervalHasPassedAndByAFixedDistance) {
  cOrb orb(*game);
  orb.Create_Orb(9, 0, "orbX9Y0", RedOrb, 1, 1000);
  orb.Fire(9);
  EXPECT_EQ(orb.PixelX(), 374);
  EXPECT_EQ(orb.PixelY(), 84);
  clock->Advance(12);
  EXPECT_FALSE(orb.Move(12));
  clock->Advance(1);
  EXPECT_TRUE(orb.Move(12));
  EXPECT_EQ(orb.PixelY(), 90);
  clock->Advance(500);
  EXPECT_TRUE(orb.Move(12));
  EXPECT_EQ(orb.PixelY(), 96);
  // On the board an orb rises a pixel a step.
  orb.StopFire();
  clock->Advance(41);
  EXPECT_TRUE(orb.Move(40));
  EXPECT_EQ(orb.PixelY(), 95);
}

// Rows are 24 pixels apart, so the place above y 402 is 378. Orbs starting at 382, 378 and 426 all
// end there; one at 377, a gap of 25, is out of reach and keeps its place.
TEST_F(PlayPiecesTest, SnapRulePutsAnOrbExactlyOneCellAboveAnotherWithinReach) {
  cOrb below(*game);
  below.Create_Orb(4, 2, "orbX4Y2", BlueOrb, 1, 1000);  // y 402
  for (int32_t gap : {20, 24, -24}) {
    cOrb orb(*game);
    orb.Create_Orb(4, 9, "1fired", RedOrb, 1, 1000);
    orb.SetPosition(254, 402 - gap);
    orb.Fall();
    EXPECT_TRUE(orb.CheckCollision(below)) << gap;
    EXPECT_EQ(orb.PixelY(), 378) << gap;
    EXPECT_EQ(orb.PositionY(), 3) << gap;
    EXPECT_FALSE(orb.IsFalling()) << gap;
    // With the same step time both orbs rise on the same ticks and stay one cell apart.
    EXPECT_EQ(orb.LastMoved(), below.LastMoved()) << gap;
  }
  cOrb far(*game);
  far.Create_Orb(4, 9, "2fired", RedOrb, 1, 1000);
  far.SetPosition(254, 402 - 25);
  EXPECT_FALSE(far.CheckCollision(below));
  EXPECT_EQ(far.PixelY(), 377);
}

TEST_F(PlayPiecesTest, MatchingTypesAndWaitingOrbs) {
  cOrb a(*game), b(*game), c(*game);
  a.Create_Orb(0, 0, "orbX0Y0", GreenOrb, 1, 1000);
  b.Create_Orb(1, 0, "orbX1Y0", GreenOrb, 1, 1000);
  c.Create_Random_Orb(-1, -1, "0fired", false);
  EXPECT_TRUE(a.MatchingTypes(&b));
  EXPECT_FALSE(a.MatchingTypes(nullptr));
  b.Fall();
  EXPECT_FALSE(a.MatchingTypes(&b));
  EXPECT_EQ(c.PixelX(), 30);
  EXPECT_EQ(c.PixelY(), 264);
  EXPECT_EQ(c.Alpha(), 0);
  EXPECT_EQ(c.OrbBob()->Scaled(), 0.75f);
  for (int i = 0; i < 200; ++i) {
    cOrb r(*game);
    r.Create_Random_Orb(0, 0, "k", false);
    ASSERT_TRUE(IsColourOrb(r.OrbType()));
  }
}

TEST_F(PlayPiecesTest, WhiteOrbBreaksInTenStepsAndHidesItsContentAtOnce) {
  cOrb white(*game);
  white.Create_Orb(3, 1, "orbX3Y1", WhiteOrb, Tornado, 1000);
  ASSERT_TRUE(white.BonusBob());
  EXPECT_EQ(white.Alpha(), 220);
  EXPECT_EQ(white.BonusBob()->SourceX(), 375);
  EXPECT_EQ(white.BonusBob()->Data(1), Tornado);
  white.Destroy();
  EXPECT_FALSE(white.BonusBob()->Enabled());
  EXPECT_EQ(white.BonusBob()->Data(3), static_cast<float>(kwz::TickCount()));
  // The huge interval keeps the orb from rising, so only the break advances, one step for each
  // wait of 21 ms. Nine steps are not enough; the tenth ends it.
  for (int step = 1; step <= 9; ++step) {
    clock->Advance(21);
    white.Move(1000000);
    EXPECT_FALSE(white.OrbBob()->Enabled());
    EXPECT_FALSE(white.HasBeenDestroyed()) << step;
  }
  clock->Advance(21);
  white.Move(1000000);
  EXPECT_TRUE(white.HasBeenDestroyed());
}

TEST_F(PlayPiecesTest, InvisibleOrbTakesACellButIsNeverDrawn) {
  cOrb orb(*game);
  orb.Create_Orb(2, 2, "orbX2Y2", InvisibleOrb, 1, 1000);
  orb.Render();
  EXPECT_TRUE(TakeDraws().empty());
}

// x is passed by reference and ends behind the last digit: widths 32, 41, 42 and 43 for 1, 2, 0
// and 3 lead from 100 to 258. The minus sign of -40 is not drawn and takes no width.
TEST_F(PlayPiecesTest, DigitsAdvanceByTheirWidthsAndSkipOtherCharacters) {
  cMessage message(*game);
  TakeDraws();
  int32_t x = 100;
  message.DrawNumber("1203", x, 20, 255);
  EXPECT_EQ(x, 258);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 4u);
  const float xs[] = {100, 132, 173, 215};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(draws[i].X, xs[i]);
  EXPECT_EQ(draws[1].Top, 230);  // the "2" sits two pixels lower in the picture
  EXPECT_EQ(draws[1].Left, 62);
  x = 0;
  message.DrawNumber("-40", x, 0, 255);
  EXPECT_EQ(x, 87);
  EXPECT_EQ(TakeDraws().size(), 2u);
}

TEST_F(PlayPiecesTest, TextThatIsNotANumberIsReportedAndEndsTheGame) {
  cMessage message(*game);
  int32_t x = 0;
  EXPECT_THROW(message.DrawNumber("abc", x, 0, 255), ProgramEnd);
  // The report is already in the file when the exception arrives: its heading is the second line,
  // the reason the fourth.
  const auto log = ErrorLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "Handled Error Occurred in cMessage.DrawNumber");
  EXPECT_EQ(log[3], "Error: Could not convert abc to a numeric value.");
}

TEST_F(PlayPiecesTest, PanelsDrawTheirCellsAtTheirPlace) {
  cMessage message(*game);
  TakeDraws();
  message.DrawGameOver(270, 178, 255);
  message.DrawComplete(280, 230, 10);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].Left, 120);
  EXPECT_EQ(draws[0].Top, 296);
  EXPECT_EQ(draws[0].Right, 381);
  EXPECT_EQ(draws[0].X, 270);
  EXPECT_EQ(draws[1].Left, 138);
  EXPECT_EQ(draws[1].Bottom, 220);
  EXPECT_EQ(recorder->draws.size(), 0u);
}

TEST_F(PlayPiecesTest, CloudTilesWrapTheirPicture) {
  cCloud clouds(*game);
  TakeDraws();
  clouds.Render();
  auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 4u);  // offsets 0: one whole piece per tile
  EXPECT_EQ(draws[0].X, 130);
  EXPECT_EQ(draws[3].Y, 300);
  // The picture is 300 by 300, so this offset cuts each tile into four pieces, 16 draws in all.
  // The first piece is 200 by 250, which puts the corner piece at 130 + 200 and 0 + 250.
  clouds.MoveClouds(100, 50);
  clouds.Render();
  draws = TakeDraws();
  ASSERT_EQ(draws.size(), 16u);
  EXPECT_EQ(draws[0].Left, 100);
  EXPECT_EQ(draws[0].Top, 50);
  EXPECT_EQ(draws[0].X, 130);
  EXPECT_EQ(draws[1].Left, 0);
  EXPECT_EQ(draws[1].Right, 100);
  EXPECT_EQ(draws[1].Bottom, 50);
  EXPECT_EQ(draws[1].X, 330);
  EXPECT_EQ(draws[1].Y, 250);
  // An offset may stand at 300 and returns to 0 only beyond it: 100 + 199 is 299, then 300, then
  // 0.
  clouds.MoveClouds(199, 249);
  EXPECT_EQ(clouds.OffsetX(), 299);
  clouds.MoveClouds(1, 1);
  EXPECT_EQ(clouds.OffsetX(), 300);
  clouds.MoveClouds(1, 1);
  EXPECT_EQ(clouds.OffsetX(), 0);
  EXPECT_EQ(clouds.OffsetY(), 0);
}

// Time adds up over the calls: 30 and 20 ms make exactly 50, which gives no step, and one more
// millisecond lifts the text from 100 to 99.
TEST_F(PlayPiecesTest, BonusTextRisesAPixelPerStepOfMoreThan50Ms) {
  cBonus bonus(*game);
  bonus.Create(-20, 10, 100, "1");
  EXPECT_EQ(bonus.Caption(), "BONUS +-20");
  clock->Advance(30);
  bonus.Process();
  clock->Advance(20);
  bonus.Process();
  EXPECT_EQ(bonus.Y(), 100);
  clock->Advance(1);
  bonus.Process();
  EXPECT_EQ(bonus.Y(), 99);
  bonus.Render();  // system-font text, headless
}

}  // namespace
}  // namespace vantorel::test
