// Scripted play on the virtual clock: the Mossling, shots, landings, matches, falls,
// lost shots, the board's rise and scroll.
#include "PlayFixture.h"

namespace vantorel::test {
namespace {

class PlayBoardTest : public PlayFixture {};

TEST_F(PlayBoardTest, LevelBuildsTheBoardImagesAndSpritesInDrawOrder) {
  cPlayState& play = Start({Row({{0, 'R'}, {18, 'B'}}), Row({{9, 'G'}})});
  EXPECT_EQ(play.Board().Count(), 3);
  EXPECT_TRUE(play.Board().Exists("orbX0Y1"));
  EXPECT_TRUE(play.Board().Exists("orbX18Y1"));
  EXPECT_TRUE(play.Board().Exists("orbX9Y0"));
  EXPECT_EQ(play.Board().Find("orbX9Y0")->PixelX(), 374);
  EXPECT_EQ(play.Board().Find("orbX0Y1")->PixelY(), 426);
  auto& sprites = *game->SpriteList;
  ASSERT_EQ(sprites.Count(), 4);
  EXPECT_EQ(sprites.Item(1), sprites.Item("board2"));
  EXPECT_EQ(sprites.Item(2), sprites.Item("board"));
  EXPECT_EQ(sprites.Item(3), sprites.Item("panel"));
  EXPECT_EQ(sprites.Item(4), sprites.Item("mossling"));
  EXPECT_EQ(sprites.Item("board2")->Y(), 960);
  EXPECT_TRUE(game->TextureCache->TextureExists("sky.png"));
  // Both waiting orbs are colours, never fireballs.
  EXPECT_TRUE(IsColourOrb(play.CurrentOrb()->OrbType()));
  EXPECT_TRUE(IsColourOrb(play.NextOrb()->OrbType()));
  EXPECT_TRUE(play.LevelStarting());
}

TEST_F(PlayBoardTest, MosslingWalksColumnByColumnAndStopsAtTheEdges) {
  cPlayState& play = Start({Row({{0, 'R'}})});
  PassLevelStart();
  Hold(Right);
  ASSERT_TRUE(RunUntil([&] { return play.Column() == 10; }));
  Hold(Right, false);
  Frames(10);
  EXPECT_EQ(play.Column(), 10);
  EXPECT_EQ(Mossling()->X(), 380);
  // Held, the walk goes on to the edge and stays there.
  Hold(Right);
  Frames(200);
  EXPECT_EQ(play.Column(), 18);
  EXPECT_EQ(Mossling()->X(), 572);
  Hold(Right, false);
  Hold(Left);
  Frames(300);
  EXPECT_EQ(play.Column(), 0);
  EXPECT_EQ(Mossling()->X(), 140);
}

TEST_F(PlayBoardTest, NothingMovesWhileTheLevelStartMessageShows) {
  cPlayState& play = Start({Row({{0, 'R'}})});
  Hold(Right);
  Hold(Space);
  Frames(20);
  EXPECT_EQ(Mossling()->X(), 356);
  EXPECT_EQ(play.MovingOrbs().Count(), 0);
}

TEST_F(PlayBoardTest, FiredOrbFliesDownAndLandsOnTopOfTheColumn) {
  cPlayState& play = Start({Row({{9, 'B'}}), Row({{9, 'B'}})});
  PassLevelStart();
  play.LoadWaitingOrb(GreenOrb);
  const std::string key = play.CurrentOrb()->Key();
  Tap(Space);
  EXPECT_TRUE(TakeSound("shoot.wav"));
  ASSERT_TRUE(play.MovingOrbs().Exists(key));
  const cOrb* shot = play.MovingOrbs().Find(key);
  EXPECT_TRUE(shot->IsFired());
  EXPECT_EQ(shot->PositionX(), 9);
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 0; }));
  const cOrb* landed = play.Board().Find("orbX9Y2");
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(landed->OrbType(), GreenOrb);
  EXPECT_EQ(landed->PixelY(), 450 - 48);
  EXPECT_FALSE(landed->IsFired());
  EXPECT_EQ(play.Scores().CurrentScore(), 0);
}

TEST_F(PlayBoardTest, ShotIsRefusedBetweenColumnsAndDuringTheCoolDown) {
  cPlayState& play = Start({Row({{9, 'B'}})});
  PassLevelStart();
  Hold(Space);
  Frame(16);
  EXPECT_EQ(play.MovingOrbs().Count(), 1);
  Frames(11, 16);  // 176 ms: still cooling down
  EXPECT_EQ(play.MovingOrbs().Count() + play.Board().Count(), 2);
  Frames(3, 16);
  EXPECT_EQ(play.MovingOrbs().Count() + play.Board().Count(), 3);
  Hold(Space, false);
  Hold(Right);
  Frame(11);
  Frame(11);
  Hold(Right, false);
  Hold(Space);
  const int32_t before = play.MovingOrbs().Count() + play.Board().Count();
  clock->Advance(300);
  Frame(1);
  EXPECT_GT(Mossling()->X(), 356);
  EXPECT_LT(Mossling()->X(), 380);
  EXPECT_EQ(play.MovingOrbs().Count() + play.Board().Count(), before);
}

TEST_F(PlayBoardTest, ThreeTouchingOrbsBurnAfterTheirStepsAndScore) {
  cPlayState& play = Start({Row({{8, 'R'}, {10, 'R'}}), Row({{8, 'B'}, {9, 'B'}, {10, 'B'}})});
  PassLevelStart();
  play.LoadWaitingOrb(RedOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 0; }));
  EXPECT_EQ(play.Scores().CurrentScore(), 12);
  EXPECT_TRUE(TakeSound("burn.wav"));
  for (const char* key : {"orbX8Y1", "orbX9Y1", "orbX10Y1"}) {
    ASSERT_TRUE(play.Board().Exists(key)) << key;
    EXPECT_TRUE(play.Board().Find(key)->IsDestroyed()) << key;
  }
  // The burn runs twelve visible steps of more than 20 ms; after the thirteenth the orbs go.
  const cOrb* burning = play.Board().Find("orbX8Y1");
  clock->Advance(21);
  for (int step = 1; step <= 12; ++step) {
    Frame(21);
    ASSERT_TRUE(play.Board().Exists("orbX8Y1")) << step;
    EXPECT_EQ(burning->AnimFrame(), step);
    EXPECT_EQ(burning->OrbBob()->Enabled(), step < 6) << step;
  }
  Frame(21);
  EXPECT_FALSE(play.Board().Exists("orbX8Y1"));
  EXPECT_FALSE(play.Board().Exists("orbX9Y1"));
  EXPECT_EQ(play.Board().Count(), 3);
  EXPECT_EQ(play.BonusTextCount(), 0);
}

TEST_F(PlayBoardTest, TwoOfAColourDoNotBurnAndBurningOrbsAreNotJoinedAgain) {
  cPlayState& play = Start({Row({{8, 'R'}}), Row({{8, 'B'}, {9, 'B'}})});
  PassLevelStart();
  play.LoadWaitingOrb(RedOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 0; }));
  EXPECT_EQ(play.Scores().CurrentScore(), 0);
  EXPECT_FALSE(play.Board().Find("orbX8Y1")->IsDestroyed());
}

TEST_F(PlayBoardTest, LooseOrbsFallAndAMatchMadeByAFallScoresTheChainBonus) {
  // The shot burns the reds of row 1; the yellow above falls into the gap beside two
  // yellows and burns with them.
  cPlayState& play = Start({Row({{8, 'Y'}}), Row({{6, 'Y'}, {7, 'Y'}, {8, 'R'}, {10, 'R'}}),
                            Row({{6, 'B'}, {7, 'B'}, {8, 'B'}, {9, 'B'}, {10, 'B'}})});
  PassLevelStart();
  play.LoadWaitingOrb(RedOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.Scores().CurrentScore() == 12; }));
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 1; }, 200));
  EXPECT_TRUE(play.MovingOrbs().Find("orbX8Y2")->IsFalling());
  ASSERT_TRUE(RunUntil([&] { return play.Scores().CurrentScore() > 12; }, 200));
  EXPECT_EQ(play.Scores().CurrentScore(), 12 + 12 + 60);
  EXPECT_EQ(play.BonusTextCount(), 1);
  const cOrb* fallen = play.Board().Find("orbX8Y1");
  ASSERT_NE(fallen, nullptr);
  EXPECT_EQ(fallen->OrbType(), YellowOrb);
  EXPECT_EQ(fallen->PixelY(), 426);
  EXPECT_TRUE(fallen->IsDestroyed());
  // The text floats for 1500 ms.
  clock->Advance(1501);
  Frame();
  EXPECT_EQ(play.BonusTextCount(), 0);
}

// A red shot into column 9 breaks the white orb there and rests on it, touching no red;
// when the break ends it falls into the white orb's cell, beside reds, and burns with them.
struct WhiteOrbCase {
  const char* name;
  std::vector<std::string> grid;  // top row first
  int32_t whiteRow;
  int32_t riseInterval;
  std::vector<const char*> group;  // the cells that burn with the fallen shot
};

class WhiteOrbFallTest : public PlayBoardTest, public testing::WithParamInterface<WhiteOrbCase> {};

TEST_P(WhiteOrbFallTest, ShotOnAWhiteOrbFallsIntoItsCellWhenTheBreakEndsAndBurnsWithItsColour) {
  const WhiteOrbCase& c = GetParam();
  const bool rises = c.riseInterval < 1000;
  cPlayState& play = Start(c.grid, c.riseInterval);
  PassLevelStart();
  play.LoadWaitingOrb(RedOrb);
  const std::string shotKey = play.CurrentOrb()->Key();
  const std::string whiteKey = CellKey(9, c.whiteRow);
  const std::string aboveKey = CellKey(9, c.whiteRow + 1);
  const cOrb* white = play.Board().Find(whiteKey);
  ASSERT_NE(white, nullptr);
  ASSERT_EQ(white->OrbType(), WhiteOrb);
  // A red beside the white orb's cell: the fall is measured against it.
  const cOrb* beside = play.Board().Find(CellKey(8, c.whiteRow));
  ASSERT_NE(beside, nullptr);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.Board().Exists(aboveKey); }, 200));

  // The shot rests on the breaking white orb, where no red touches it.
  const cOrb* shot = play.Board().Find(aboveKey);
  EXPECT_EQ(shot->OrbType(), RedOrb);
  EXPECT_FALSE(play.MovingOrbs().Exists(shotKey));
  EXPECT_EQ(shot->PixelY(), white->PixelY() - 24);
  EXPECT_FALSE(shot->IsFired());
  EXPECT_TRUE(white->IsDestroyed());
  EXPECT_EQ(play.BonusItemCount(), 1);
  EXPECT_EQ(play.Scores().CurrentScore(), 0);
  EXPECT_FALSE(TakeSound("burn.wav"));

  // Frame by frame: the shot stays put while the white orb breaks; in the frame that
  // takes the broken orb off the board the shot starts to fall, 6 pixels a step, and in
  // the frame it reaches the white orb's cell it lands and its group burns.
  int frame = 0;
  int whiteGone = -1;
  int fallStart = -1;
  int landed = -1;
  int32_t lastOffset = shot->PixelY() - beside->PixelY();
  while (landed < 0 && frame < 200) {
    Frame(16);
    ++frame;
    const int32_t offset = shot->PixelY() - beside->PixelY();
    if (play.Board().Holds(white)) {
      ASSERT_EQ(play.Board().Find(aboveKey), shot) << frame;
      EXPECT_EQ(offset, -24) << frame;
      continue;
    }
    if (whiteGone < 0) whiteGone = frame;
    if (play.MovingOrbs().Exists(aboveKey)) {
      if (fallStart < 0) fallStart = frame;
      EXPECT_TRUE(shot->IsFalling()) << frame;
      if (frame > fallStart) {
        // Each step is 6 pixels; the red beside may have risen one in the same frame.
        EXPECT_GE(offset - lastOffset, 6) << frame;
        EXPECT_LE(offset - lastOffset, rises ? 7 : 6) << frame;
      }
      lastOffset = offset;
      EXPECT_EQ(play.Scores().CurrentScore(), 0) << frame;
      continue;
    }
    ASSERT_TRUE(play.Board().Exists(whiteKey)) << "the shot neither falls nor lands in frame " << frame;
    landed = frame;
  }
  ASSERT_GT(whiteGone, 0);
  EXPECT_EQ(fallStart, whiteGone);
  ASSERT_GT(landed, fallStart);
  // 24 pixels in steps of 6: the fourth step after the fall began lands it.
  if (!rises) {
    EXPECT_EQ(landed, fallStart + 4);
  }

  ASSERT_EQ(play.Board().Find(whiteKey), shot);
  EXPECT_EQ(shot->PixelY(), beside->PixelY());
  EXPECT_FALSE(shot->IsFalling());
  EXPECT_TRUE(shot->IsDestroyed());
  for (const char* key : c.group) {
    ASSERT_TRUE(play.Board().Exists(key)) << key;
    EXPECT_TRUE(play.Board().Find(key)->IsDestroyed()) << key;
  }
  // A group made by a fall: n (n + 1) points and the chain bonus of 20 n, shown as a text.
  const int32_t n = static_cast<int32_t>(c.group.size()) + 1;
  EXPECT_EQ(play.Scores().CurrentScore(), n * (n + 1) + 20 * n);
  EXPECT_EQ(play.BonusTextCount(), 1);
  EXPECT_TRUE(TakeSound("burn.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhiteOrbFallTest,
    testing::Values(
        // Reds beside and below the white orb's cell; fixed blacks hold those beside it up.
        WhiteOrbCase{"OnARed", {Row({{8, 'R'}, {9, 'W'}, {10, 'R'}}), Row({{8, '2'}, {9, 'R'}, {10, '2'}})}, 1,
                     1000000, {"orbX8Y1", "orbX10Y1", "orbX9Y0"}},
        WhiteOrbCase{"OnARedWhileTheBoardRises",
                     {Row({{8, 'R'}, {9, 'W'}, {10, 'R'}}), Row({{8, '2'}, {9, 'R'}, {10, '2'}})}, 1, 30,
                     {"orbX8Y1", "orbX10Y1", "orbX9Y0"}},
        // A white orb in the bottom row: the shot falls to the bottom and lands there.
        WhiteOrbCase{"InTheBottomRow", {Row({{8, 'R'}, {9, 'X'}, {10, 'R'}})}, 0, 1000000, {"orbX8Y0", "orbX10Y0"}},
        WhiteOrbCase{"InTheBottomRowWhileTheBoardRises", {Row({{8, 'R'}, {9, 'Z'}, {10, 'R'}})}, 0, 30,
                     {"orbX8Y0", "orbX10Y0"}}),
    [](const testing::TestParamInfo<WhiteOrbCase>& info) { return std::string(info.param.name); });

TEST_F(PlayBoardTest, FixedOrbsNeverFall) {
  cPlayState& play = Start({Row({{3, '2'}, {5, '1'}}), Row({{0, 'R'}})});
  PassLevelStart();
  Frames(40);
  EXPECT_TRUE(play.Board().Exists("orbX3Y1"));
  EXPECT_TRUE(play.Board().Exists("orbX5Y0"));
  EXPECT_EQ(play.Board().Find("orbX5Y0")->PixelY(), 450);
}

TEST_F(PlayBoardTest, FallingOrbReachingTheBottomRestsAtTheBottomRowsPlace) {
  cPlayState& play = Start({Row({{5, 'R'}}), Row({}), Row({{0, 'B'}})}, 30);
  PassLevelStart();
  // The board rises while the red falls two rows to row 0.
  ASSERT_TRUE(RunUntil([&] { return play.Board().Exists("orbX5Y0"); }, 200, 31));
  EXPECT_EQ(play.Board().Find("orbX5Y0")->PixelY(), play.Board().Find("orbX0Y0")->PixelY());
}

TEST_F(PlayBoardTest, OrbFallingOntoAnEmptyBoardLandsAtTheBottom) {
  cPlayState& play = Start({Row({{7, 'G'}}), Row({}), Row({})});
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.Board().Exists("orbX7Y0"); }, 100));
  EXPECT_EQ(play.Board().Count(), 1);
  EXPECT_EQ(play.MovingOrbs().Count(), 0);
  EXPECT_EQ(play.Board().Find("orbX7Y0")->PixelY(), 450);
  EXPECT_TRUE(ErrorLog().empty());
}

TEST_F(PlayBoardTest, ShotIntoAnEmptyColumnIsLostAndCostsTenPoints) {
  cPlayState& play = Start({Row({{0, 'R'}})});
  PassLevelStart();
  Tap(Space);
  EXPECT_EQ(play.MovingOrbs().Count(), 1);
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 0; }, 200));
  EXPECT_EQ(play.Scores().CurrentScore(), -10);
  EXPECT_EQ(play.Board().Count(), 1);
}

TEST_F(PlayBoardTest, BoardRisesOnePixelPerRiseIntervalAndTheBottomFollows) {
  cPlayState& play = Start({Row({{4, 'R'}}), Row({{4, 'B'}})}, 40);
  PassLevelStart();
  const cOrb* bottom = play.Board().Find("orbX4Y0");
  const int32_t y0 = bottom->PixelY();
  clock->Set(bottom->LastMoved() + 40);  // not more than the interval
  play.ProcessState();
  EXPECT_EQ(bottom->PixelY(), y0);
  clock->Set(bottom->LastMoved() + 41);
  play.ProcessState();
  EXPECT_EQ(bottom->PixelY(), y0 - 1);
  // However late the step comes, it is one pixel.
  clock->Advance(500);
  play.ProcessState();
  EXPECT_EQ(bottom->PixelY(), y0 - 2);
  EXPECT_EQ(play.BottomY(), bottom->PixelY());
  EXPECT_EQ(play.Board().Find("orbX4Y1")->PixelY(), bottom->PixelY() - 24);
}

TEST_F(PlayBoardTest, BottomRowPlaceFollowsTheRiseWhenRowZeroIsEmpty) {
  // A red on a fixed black two rows up; rows 1 and 0 are empty.
  cPlayState& play = Start({Row({{4, 'R'}}), Row({{4, '2'}}), Row({}), Row({})}, 20);
  PassLevelStart();
  Frames(30, 21);
  const cOrb* orb = play.Board().Find("orbX4Y2");
  ASSERT_NE(orb, nullptr);
  EXPECT_LT(orb->PixelY(), 402);
  EXPECT_EQ(play.BottomY(), orb->PixelY() + 48);
}

TEST_F(PlayBoardTest, BoardImagesScrollOnePixelPer51MsAndJoinWithoutAGap) {
  cPlayState& play = Start({Row({{4, 'R'}})});
  (void)play;
  auto board = game->SpriteList->Item("board");
  auto board2 = game->SpriteList->Item("board2");
  clock->Advance(50);
  Frame(0);
  EXPECT_EQ(board->Y(), 0);
  clock->Advance(1);
  Frame(0);
  EXPECT_EQ(board->Y(), -1);
  EXPECT_EQ(board2->Y(), 959);
  for (int i = 2; i <= 960; ++i) {
    clock->Advance(51);
    Frame(0);
  }
  EXPECT_EQ(board->Y(), -960);
  clock->Advance(51);
  Frame(0);
  EXPECT_EQ(board->Y(), 959);
  EXPECT_EQ(board2->Y(), -1);
}

TEST_F(PlayBoardTest, PauseFreezesPlayAndEscapeIsIgnoredWhilePaused) {
  cPlayState& play = Start({Row({{4, 'R'}})});
  PassLevelStart();
  Tap(P);
  EXPECT_TRUE(game->Paused);
  EXPECT_TRUE(TakeSound("pause.wav"));
  auto board = game->SpriteList->Item("board");
  const float y = board->Y();
  Hold(Right);
  Frames(20, 60);
  EXPECT_EQ(board->Y(), y);
  EXPECT_EQ(Mossling()->X(), 356);
  Hold(Right, false);
  game->Running = true;
  Tap(Escape);
  EXPECT_TRUE(game->Running);
  Tap(P);
  EXPECT_FALSE(game->Paused);
  Tap(Escape);
  EXPECT_FALSE(game->Running);
  EXPECT_EQ(play.Column(), 9);
}

TEST_F(PlayBoardTest, VolumeKeysStayWithinTheMusicRange) {
  Start({Row({{4, 'R'}})});
  PassLevelStart();
  game->MusicVolume = 98;
  Hold(F8);
  Frames(5);
  EXPECT_EQ(game->MusicVolume, 100);
  Hold(F8, false);
  game->MusicVolume = 2;
  Hold(F7);
  Frames(5);
  EXPECT_EQ(game->MusicVolume, 0);
}

TEST_F(PlayBoardTest, CloudsDriftOnTheirOwnClockWhenTheLevelAsksForThem) {
  WriteLevel(1, {"1000", "1", "sky", "  yes ", Row({{4, 'R'}})});
  state = std::make_unique<cPlayState>(*game);
  ASSERT_TRUE(state->HasClouds());
  Frame(21);
  EXPECT_EQ(state->Clouds().OffsetX(), 1);
  Frame(20);
  EXPECT_EQ(state->Clouds().OffsetX(), 2);
  Frame(0);  // 20 ms since the last step
  EXPECT_EQ(state->Clouds().OffsetY(), 2);
}

TEST_F(PlayBoardTest, OneFrameDrawsBoardOrbsPanelAndWaitingOrbs) {
  Start({Row({{4, 'R'}, {5, 'I'}})});
  recorder->draws.clear();
  state->DrawState();
  // Two board images, panel, Mossling, one visible orb (the invisible one is not drawn),
  // the level panel and its digit, the two waiting orbs and the two buttons.
  EXPECT_GE(recorder->draws.size(), 11u);
}

}  // namespace
}  // namespace vantorel::test
