// Winning, losing, the next level, bonus items, the next-orb choice, waiting orbs, the
// initials entry and the saved score table.
#include "BaseState.h"
#include "NextOrb.h"
#include "PlayFixture.h"

namespace vantorel::test {
namespace {

// A level won by one red shot into column 9: the reds rest on fixed blacks.
const std::vector<std::string> OneShotWin = {Row({{8, 'R'}, {10, 'R'}}), Row({{8, '2'}, {9, '2'}, {10, '2'}})};

// Text of a full score file: ten entries P01 to P10, each step lower than the one before. With 100
// and 10 the scores run from 100 down to 10; with 0 and 0 they all tie.
std::string ScoreLines(int first, int step) {
  std::string text;
  for (int i = 1; i <= 10; ++i) {
    const int score = first - step * (i - 1);
    text += "\"P" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\"," + std::to_string(score) + "\r\n";
  }
  return text;
}

class PlayRulesTest : public PlayFixture {
 protected:
  // Sets the orb to be fired first, because the game's own choice is random. The tap then takes
  // two frames, one with the key down and one after its release.
  void ShootRed() {
    state->LoadWaitingOrb(RedOrb);
    Tap(Space);
  }
};

TEST_F(PlayRulesTest, WinningShowsTheCompletePanelCountsTheBonusAndLoadsTheNextLevel) {
  // The second level must be on disk before the win, since its presence decides between going on
  // and ending the game.
  WriteLevel(2, {"1000", "1", "night", "NO", Row({{0, 'B'}})});
  cPlayState& play = Start(OneShotWin);
  PassLevelStart();
  ShootRed();
  ASSERT_TRUE(RunUntil([&] { return play.LevelComplete(); }));
  EXPECT_TRUE(play.IsBusy());
  // The bonus: 5 points a frame, from the frame of the win on.
  const int32_t bonus = play.CompleteBonus();
  // The shot itself earned 12 points, and the bonus is added to the score while it is still
  // counting, not at the end.
  EXPECT_EQ(play.Scores().CurrentScore(), 12 + bonus);
  Frames(100);
  EXPECT_EQ(play.CompleteBonus(), bonus + 500);
  EXPECT_EQ(play.Scores().CurrentScore(), 12 + bonus + 500);
  // At 5 points a frame the full bonus of 1000 takes 200 frames, well inside the limit.
  ASSERT_TRUE(RunUntil([&] { return !play.LevelComplete(); }, 2000));
  EXPECT_EQ(play.Scores().CurrentScore(), 12 + 1000);
  EXPECT_EQ(game->CurrentLevel, 2);
  EXPECT_EQ(game->HighestLevel, 2);
  EXPECT_TRUE(play.LevelStarting());
  EXPECT_TRUE(play.Board().Exists("orbX0Y0"));
  EXPECT_EQ(play.Board().Count(), 1);
  EXPECT_EQ(Mossling()->X(), 356);
  EXPECT_TRUE(ErrorLog().empty());
}

// With no file for level 2, the win of level 1 ends the game: the complete panel stays, the level
// numbers remain 1, and the 1012 points take first place in the empty table.
TEST_F(PlayRulesTest, WinningTheLastLevelEndsTheGameWithTheInitialsAndReturnsToTheTitle) {
  std::vector<int32_t> made;
  // Records each state asked for. The title is really made, so the switch runs to its end; a
  // request for a new play state would get nothing.
  game->SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    made.push_back(code);
    return code == PlayStateCode ? nullptr : MakeGameState(g, code);
  });
  cPlayState& play = Start(OneShotWin);
  PassLevelStart();
  ShootRed();
  ASSERT_TRUE(RunUntil([&] { return play.GameFinished(); }, 3000));
  EXPECT_EQ(play.Scores().CurrentScore(), 1012);
  EXPECT_TRUE(play.LevelComplete());
  EXPECT_EQ(game->CurrentLevel, 1);
  EXPECT_EQ(game->HighestLevel, 1);
  EXPECT_EQ(play.Scores().CurrentPosition(), 1);
  Tap(Up);
  EXPECT_EQ(play.Scores().HighScore_Initials(1), "BAA");
  Hold(Return);
  // Only the input step runs here, so that the steps after the switch can be called one by one on
  // the state that has been left.
  play.HandleInput();
  EXPECT_EQ(made, std::vector<int32_t>{TitleStateCode});
  // The rest of the frame belongs to the title; the old state does nothing more.
  play.ProcessState();
  play.DrawState();
  EXPECT_TRUE(ErrorLog().empty());
  EXPECT_EQ(ReadLines(dir / "game/data/scores.dat")[0], "\"BAA\",1012");
}

// Grid lines are given top first, so the red is in row 1, at y 426. An interval of 1 ms with
// frames of 2 ms lifts the board a pixel a frame until the red reaches y 0.
TEST_F(PlayRulesTest, AnOrbReachingTheTopEndsTheLevel) {
  cPlayState& play = Start({Row({{0, 'R'}}), Row({{0, 'B'}})}, 1);
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 2000, 2));
  EXPECT_EQ(play.Board().Find("orbX0Y1")->PixelY(), 0);
  EXPECT_EQ(play.InitialIndex(), 1);
  // The panel fades in and the Mossling shrinks with it; then nothing moves any more.
  Frames(50, 11);
  EXPECT_LT(Mossling()->Scaled(), 1.0f);
  EXPECT_GT(Mossling()->Scaled(), 0.7f);
  const int32_t y = play.Board().Find("orbX0Y1")->PixelY();
  Frames(20, 50);
  EXPECT_EQ(play.Board().Find("orbX0Y1")->PixelY(), y);
}

TEST_F(PlayRulesTest, AnOrbTouchingTheMosslingEndsTheLevelOnlyInItsColumn) {
  // Row 16 is at y 66, above the Mossling's lower part (82).
  std::vector<std::string> grid(17, Row({}));
  // The first line is the top one, row 16. Blacks fill the column below the red so that it has
  // support and does not fall, and the default rise interval keeps the board still.
  grid[0] = Row({{10, 'R'}});
  grid.back() = Row({{10, '2'}});
  for (size_t i = 1; i + 1 < grid.size(); ++i) grid[i] = Row({{10, '2'}});
  cPlayState& play = Start(grid);
  PassLevelStart();
  Frames(5);
  EXPECT_FALSE(play.GameOver());
  // On its way to column 10 the Mossling meets the orb at once.
  Tap(Right);
  // The Mossling goes on towards column 10 after the key is released. The level ends between 356
  // and 380, before it has arrived.
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 50));
  EXPECT_GT(Mossling()->X(), 356);
  EXPECT_LT(Mossling()->X(), 380);
}

TEST_F(PlayRulesTest, InitialsEnteredAfterALossAreSavedAndTheOtherNineEntriesKept) {
  // The file has to exist before Start, because the play state takes up the stored table when it
  // is made.
  WriteFile(dir / "game/data/scores.dat", ScoreLines(100, 10));
  cPlayState& play = Start({Row({{0, 'R'}}), Row({{0, 'B'}})}, 1);
  // The game's start does not push out the tenth entry.
  EXPECT_EQ(play.Scores().HighScore(10), 10);
  EXPECT_EQ(play.Scores().HighScore_Initials(10), "P10");
  EXPECT_EQ(play.Scores().CurrentPosition(), 0);
  play.Scores().AddToScore(55);
  // 55 belongs between 60 and 50, so the running game gets place 6 and P10 drops out of the table.
  EXPECT_EQ(play.Scores().CurrentPosition(), 6);
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 2000, 2));
  // From AAA: one step up gives B, two steps on the second letter give C, and the third letter
  // stays at A, which makes BCA.
  Tap(Up);
  Tap(Right);
  Tap(Up);
  Tap(Up);
  Tap(Right);
  Tap(Right);  // at most the third letter
  Tap(Down);   // at least A
  EXPECT_EQ(play.InitialIndex(), 3);
  EXPECT_EQ(play.Scores().HighScore_Initials(6), "BCA");
  play.Destroy();
  const auto lines = ReadLines(dir / "game/data/scores.dat");
  ASSERT_EQ(lines.size(), 10u);
  const std::vector<std::string> expected{"\"P01\",100", "\"P02\",90", "\"P03\",80", "\"P04\",70", "\"P05\",60",
                                          "\"BCA\",55",  "\"P06\",50", "\"P07\",40", "\"P08\",30", "\"P09\",20"};
  EXPECT_EQ(lines, expected);
}

// A score below the table has place 0, which means no entry of its own. The letter keys then have
// nothing to edit, and the file must come out exactly as it went in.
TEST_F(PlayRulesTest, ANegativeScoreRenamesNoEntry) {
  WriteFile(dir / "game/data/scores.dat", ScoreLines(100, 10));
  cPlayState& play = Start({Row({{0, 'R'}}), Row({{0, 'B'}})}, 1);
  play.Scores().AddToScore(-10);
  play.Scores().AddToScore(0);
  EXPECT_EQ(play.Scores().CurrentScore(), -10);
  EXPECT_EQ(play.Scores().CurrentPosition(), 0);
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 2000, 2));
  Tap(Up);
  Tap(Down);
  play.Destroy();
  EXPECT_EQ(ReadFile(dir / "game/data/scores.dat"), ScoreLines(100, 10));
}

TEST_F(PlayRulesTest, AStoredEntryOfTheRunningScoreIsNeverTakenOver) {
  // Every stored entry scores 0: the first points go to the live row, not to entry 1.
  WriteFile(dir / "game/data/scores.dat", ScoreLines(0, 0));
  cPlayState& play = Start({Row({{0, 'R'}})});
  play.Scores().AddToScore(30);
  EXPECT_EQ(play.Scores().CurrentPosition(), 1);
  EXPECT_EQ(play.Scores().HighScore_Initials(1), "AAA");
  EXPECT_EQ(play.Scores().HighScore_Initials(2), "P01");
  EXPECT_EQ(play.Scores().HighScore(2), 0);
  play.Scores().AddToScore(-25);
  EXPECT_EQ(play.Scores().CurrentPosition(), 1);
  EXPECT_EQ(play.Scores().HighScore(1), 5);
  // Back at 0 the running game no longer beats the stored entries, so its row is withdrawn. The
  // others move up again, and P10, pushed out by the first points, returns.
  play.Scores().AddToScore(-5);
  EXPECT_EQ(play.Scores().CurrentPosition(), 0);
  EXPECT_EQ(play.Scores().HighScore_Initials(1), "P01");
  EXPECT_EQ(play.Scores().HighScore_Initials(10), "P10");
}

// ---- bonus items ----

struct ItemCase {
  // The grid letter of a white orb with this item inside.
  char letter;
  // Change of the score when the item is caught; the fireball item gives an orb instead of points.
  int32_t score;
  const char* notice;
  const char* sound;
};

class BonusItemTest : public PlayRulesTest, public testing::WithParamInterface<ItemCase> {};

// The Mossling starts over column 9 and never moves, so the item rises straight into it. The red
// in column 0 keeps a colour orb on the board; without one the level would be won before the shot.
TEST_P(BonusItemTest, HitWhiteOrbReleasesAnItemThatRisesAndIsCaught) {
  const ItemCase c = GetParam();
  cPlayState& play = Start({Row({{9, c.letter}, {0, 'R'}, {1, '2'}}), Row({{0, '2'}, {9, '2'}})});
  play.Scores().AddToScore(2000);
  PassLevelStart();
  play.LoadWaitingOrb(BlueOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.BonusItemCount() == 1; }, 200));
  ASSERT_TRUE(RunUntil([&] { return play.BonusItemCount() == 0; }, 500));
  EXPECT_EQ(play.NoticeText(), c.notice);
  EXPECT_TRUE(TakeSound(c.sound));
  EXPECT_EQ(play.Scores().CurrentScore(), 2000 + c.score);
  // This item also replaces the orb that is waiting to be fired.
  if (c.letter == 'Z') {
    EXPECT_EQ(play.CurrentOrb()->OrbType(), FireballOrb);
  }
  // The blue landed on the white orb; once the white orb's break ends it falls onto the black.
  ASSERT_TRUE(RunUntil([&] { return play.Board().Exists("orbX9Y1") && !play.Board().Exists("orbX9Y2"); }, 200));
  EXPECT_EQ(play.Board().Find("orbX9Y1")->OrbType(), BlueOrb);
}

INSTANTIATE_TEST_SUITE_P(Contents, BonusItemTest,
                         testing::Values(ItemCase{'W', 1000, "+1000", "bonus.wav"},
                                         ItemCase{'X', -1000, "-1000", "penalty.wav"},
                                         ItemCase{'Z', 0, "FIREBALL", "bonus.wav"}));

TEST_F(PlayRulesTest, AnItemAwayFromTheMosslingPassesTheTopAndIsLost) {
  cPlayState& play = Start({Row({{9, 'W'}, {0, 'R'}, {1, '2'}}), Row({{0, '2'}, {9, '2'}})});
  PassLevelStart();
  play.LoadWaitingOrb(BlueOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.BonusItemCount() == 1; }, 200));
  // Thirty frames to the left take the Mossling out of column 9 before the item arrives. A catch
  // would show as 1000 points and a notice.
  Hold(Left);
  Frames(30);
  Hold(Left, false);
  ASSERT_TRUE(RunUntil([&] { return play.BonusItemCount() == 0; }, 500));
  EXPECT_EQ(play.Scores().CurrentScore(), 0);
  EXPECT_EQ(play.NoticeText(), "");
}

// The green is marked destroyed but can still be found on the board while it burns. The cell above
// it stays empty, because the fireball is used up by the hit.
TEST_F(PlayRulesTest, FireballBurnsTheOrbItHitsAndDoesNotLand) {
  cPlayState& play = Start({Row({{9, 'G'}, {0, 'R'}}), Row({{9, '2'}, {0, '2'}})});
  PassLevelStart();
  play.LoadWaitingOrb(FireballOrb);
  Tap(Space);
  ASSERT_TRUE(RunUntil([&] { return play.MovingOrbs().Count() == 0; }, 200));
  EXPECT_TRUE(play.Board().Find("orbX9Y1")->IsDestroyed());
  EXPECT_FALSE(play.Board().Exists("orbX9Y2"));
  EXPECT_TRUE(TakeSound("burn.wav"));
  EXPECT_TRUE(TakeSound("fireball.wav"));
}

// ---- the next orb and the waiting orbs ----

TEST(NextOrbChoice, FireballIsTenIn110AndEveryOtherChoiceIsAColourOnTheBoard) {
  // Indexed by orb type: true marks a colour that is on the board.
  std::array<bool, 6> redAndBlue{};
  redAndBlue[RedOrb] = true;
  redAndBlue[BlueOrb] = true;
  std::map<int32_t, int> counts;
  // Every first draw of 1..110, each with every second draw.
  for (int32_t first = 1; first <= 110; ++first) {
    for (int32_t second = 1; second <= 2; ++second) {
      int call = 0;
      const int32_t type = ChooseOrbType(
          [&](int32_t low, int32_t high) {
            // The first call gets the outer loop's number and later calls the inner one's. The
            // range checks fail if a number lies outside what the choice asked for.
            const int32_t v = call++ == 0 ? first : second;
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
            return v;
          },
          redAndBlue);
      ++counts[type];
    }
  }
  // Of the 110 first draws 10 give a fireball, each met with two second draws, hence 20. The other
  // 100 leave the second draw to decide, so each colour gets 100.
  EXPECT_EQ(counts[FireballOrb], 20);
  EXPECT_EQ(counts[RedOrb], 100);
  EXPECT_EQ(counts[BlueOrb], 100);
  EXPECT_EQ(counts.size(), 3u);
}

TEST(NextOrbChoice, NoColourOnTheBoardStillGivesAColourAtOnce) {
  int calls = 0;
  const int32_t type = ChooseOrbType(
      [&](int32_t low, int32_t) {
        ++calls;
        return low;
      },
      std::array<bool, 6>{});
  EXPECT_TRUE(IsColourOrb(type));
  // Two calls, one for the fireball and one for the colour, show that it does not keep drawing
  // until a colour on the board turns up.
  EXPECT_EQ(calls, 2);
}

TEST_F(PlayRulesTest, ChoicesDrawnOnABoardOfOneColourAreThatColourOrAFireball) {
  cPlayState& play = Start({Row({{0, 'R'}, {5, 'R'}, {6, '2'}, {7, 'W'}})});
  std::map<int32_t, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[play.ChooseNextOrbType()];
  // The size is read before the lookups below, because indexing the map would add a missing type.
  // Black and white orbs on the board add no choice.
  EXPECT_EQ(counts.size(), 2u);
  // About 182 fireballs are expected, 2000 times 10 in 110; the wide bounds leave room for chance.
  EXPECT_GT(counts[FireballOrb], 100);
  EXPECT_LT(counts[FireballOrb], 280);
}

TEST_F(PlayRulesTest, WaitingOrbsFadeInAndSlideIntoPlace) {
  cPlayState& play = Start({Row({{9, 'B'}, {0, 'R'}})});
  PassLevelStart();
  Tap(Space);
  cOrb* next = play.NextOrb();
  cOrb* current = play.CurrentOrb();
  // 600 ms in short frames, enough for both orbs to reach their final alpha and place.
  for (int step = 0; step < 100; ++step) Frame(6);
  EXPECT_EQ(next->Alpha(), 235);
  EXPECT_EQ(current->Alpha(), 235);
  EXPECT_EQ(current->PixelX(), 70);
  EXPECT_EQ(current->PixelY(), 260);
  EXPECT_EQ(next->PixelX(), 30);
  EXPECT_EQ(next->OrbBob()->Scaled(), 0.75f);
}

}  // namespace
}  // namespace vantorel::test

namespace vantorel::test {
namespace {

TEST_F(PlayRulesTest, ExitAndRestartButtonsLeaveThroughTheStateSwitchAndSaveTheScores) {
  struct Case {
    // A point of the screen on the button, and the state it must ask for.
    float x, y;
    int32_t code;
  };
  for (const Case& c : {Case{20, 330, TitleStateCode}, Case{114, 411, PlayStateCode}}) {
    std::vector<int32_t> made;
    game->SetStateMaker([&](Game&, int32_t code) -> std::unique_ptr<cBaseState> {
      made.push_back(code);
      return nullptr;
    });
    std::filesystem::remove(dir / "game/data/scores.dat");
    cPlayState& play = Start({Row({{0, 'R'}})});
    play.Scores().AddToScore(40);
    game->GameMouse->CursorX(c.x);
    game->GameMouse->CursorY(c.y);
    // Holding the button down does nothing, however many frames pass; the switch comes with the
    // release.
    game->GameMouse->Button_Down(1);
    Frame();
    Frame();
    EXPECT_TRUE(made.empty());
    game->GameMouse->Button_Up(1);
    play.HandleInput();
    EXPECT_EQ(made, std::vector<int32_t>{c.code});
    EXPECT_EQ(game->SpriteList->Count(), 0);
    EXPECT_EQ(ReadLines(dir / "game/data/scores.dat")[0], "\"AAA\",40");
    EXPECT_TRUE(game->SoundCache->SoundExists("buttonclick.wav"));
    // Start builds the new state before it lets go of the old one, so the old one is dropped here
    // first.
    state.reset();
  }
}

}  // namespace
}  // namespace vantorel::test

namespace vantorel::test {
namespace {

TEST_F(PlayRulesTest, MusicRisesFromSilenceToTheSettingOneStepAFrameOnceTheLevelRuns) {
  cPlayState& play = Start({Row({{0, 'R'}})});
  auto music = game->Engine->Music();
  kwz::State().MusicPlaying = true;  // as if the track were playing
  EXPECT_EQ(music->Volume(), 0);
  Frames(10);
  EXPECT_EQ(music->Volume(), 0);  // silent while the level-start message shows
  PassLevelStart();
  game->MusicVolume = 80;
  // The frame that ended the message did not raise the volume, so 79 more frames give exactly 79.
  for (int i = 0; i < 79; ++i) Frame();
  EXPECT_EQ(music->Volume(), 79);
  Frame();
  Frames(5);
  EXPECT_EQ(music->Volume(), 80);
  // Only the rise is gradual: a lower setting takes effect within one frame.
  game->MusicVolume = 30;
  Frame();
  EXPECT_EQ(music->Volume(), 30);
  game->MusicVolume = 500;  // a setting beyond the range still leaves the music within it
  Frames(200);
  EXPECT_EQ(music->Volume(), 100);
  (void)play;
}

TEST_F(PlayRulesTest, InitialsBeingEditedShowTheSelectedLetterInBlue) {
  WriteFile(dir / "game/data/scores.dat", ScoreLines(100, 10));
  cPlayState& play = Start({Row({{0, 'R'}}), Row({{0, 'B'}})}, 1);
  play.Scores().AddToScore(95);
  ASSERT_EQ(play.Scores().CurrentPosition(), 2);
  const uint32_t blue = 0xFF0000C8u;
  // Draws the state once without running a frame, so nothing advances, and counts the quads in
  // exactly this colour. The recorder is emptied first, or earlier draws would count too.
  const auto blueDraws = [&] {
    recorder->draws.clear();
    play.DrawState();
    int n = 0;
    for (const auto& d : recorder->draws) n += d.Quad.Color == blue ? 1 : 0;
    return n;
  };
  // The running game already has place 2, but no letter is marked until the game is over.
  EXPECT_EQ(blueDraws(), 0);
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 2000, 2));
  Tap(Right);
  Tap(Right);
  EXPECT_EQ(play.InitialIndex(), 3);
  EXPECT_GT(blueDraws(), 0);
}

}  // namespace
}  // namespace vantorel::test
